#include "manager/LanguageDlg.h"

// Placeholder until the language dialog lands.
namespace trevlo {

void ShowLanguageDialog(const CManagerContext&, CManagerSettings&, const QString&, QWidget*) {}

}  // namespace trevlo
