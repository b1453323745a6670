/*
 * Builds the catalog dialogs from their template numbers alone: each constructor passes context,
 * number and parent to CTemplateDialog and leaves its other parameters unnamed and unused.
 */
#include "manager/AppMachinesDlg.h"
#include "manager/ApplicationDlg.h"
#include "manager/LicenceDlg.h"
#include "manager/VendorDlg.h"

// Placeholders until the catalog dialogs land (each then has a file of its own).
namespace trevlo {

// The number selects the template, so it has to match the layout made for this dialog.
CVendorDlg::CVendorDlg(const CManagerContext& context, IDatabase&, long, const std::string&, QWidget* parent)
    : CTemplateDialog(context, 502, parent) {}
CApplicationDlg::CApplicationDlg(const CManagerContext& context, IDatabase&, CManagerSettings&, long, long,
                                 QWidget* parent)
    : CTemplateDialog(context, 503, parent) {}
// Uses the same template, 503, as the constructor above, so both ways of opening the dialog share
// one layout.
CApplicationDlg::CApplicationDlg(const CManagerContext& context, IDatabase&, CManagerSettings&, const CDetectedFile&,
                                 QWidget* parent)
    : CTemplateDialog(context, 503, parent) {}
CLicenceDlg::CLicenceDlg(const CManagerContext& context, IDatabase&, long, long, long, QWidget* parent)
    : CTemplateDialog(context, 506, parent) {}
CAppMachinesDlg::CAppMachinesDlg(const CManagerContext& context, IDatabase&, long, QWidget* parent)
    : CTemplateDialog(context, 525, parent) {}

}  // namespace trevlo
