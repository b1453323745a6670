// Stored values inside captions that Qt reads for mnemonics (group boxes,
// buttons, tabs): each "&" doubled, so a name like "R&D" shows as typed.
#pragma once

#include <QString>

namespace trevlo {

inline QString WithoutMnemonic(QString text) { return text.replace(QLatin1Char('&'), QLatin1String("&&")); }

}  // namespace trevlo
