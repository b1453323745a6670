// A vendor of the software catalog, added or edited (dialog 502).
#pragma once

#include <string>

#include "manager/TemplateDialog.h"

namespace trevlo {

class IDatabase;

class CVendorDlg : public CTemplateDialog {
  Q_OBJECT

 public:
  // vendorId 0: a new vendor, named presetName to start with.
  CVendorDlg(const CManagerContext& context, IDatabase& database, long vendorId, const std::string& presetName,
             QWidget* parent);

  // The name saved; valid after OK.
  const std::string& Name() const { return m_name; }

 protected:
  std::string m_name;
};

}  // namespace trevlo
