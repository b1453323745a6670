// An application of the software catalog, added, edited, or added from a
// file the agents found (dialog 503).
#pragma once

#include <cstdint>
#include <string>

#include "manager/TemplateDialog.h"

namespace trevlo {

class CManagerSettings;
class IDatabase;

// A found file to add to the catalog: its name, size and version text
// ("company;product;description;version").
struct CDetectedFile {
  std::string fileName;
  int64_t fileSize = 0;
  std::string descriptor;
};

class CApplicationDlg : public CTemplateDialog {
  Q_OBJECT

 public:
  // appId 0: a new application of vendorId; else that application.
  CApplicationDlg(const CManagerContext& context, IDatabase& database, CManagerSettings& settings, long vendorId,
                  long appId, QWidget* parent);
  // A new application from a found file.
  CApplicationDlg(const CManagerContext& context, IDatabase& database, CManagerSettings& settings,
                  const CDetectedFile& file, QWidget* parent);
};

}  // namespace trevlo
