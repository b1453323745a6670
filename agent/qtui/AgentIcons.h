// The agent's pictures, drawn rather than shipped: the application icon (128)
// and the store indicators, database lit (200) and dark (202), CSV lit (201)
// and dark (203).
#pragma once

#include <QPixmap>

namespace trevlo {

enum AgentIconId { kIconApplication = 128, kIconDatabaseOn = 200, kIconCsvOn = 201, kIconDatabaseOff = 202, kIconCsvOff = 203 };

QPixmap AgentIcon(int id, int size = 32);

}  // namespace trevlo
