// A vendor of the software catalog, added or edited (dialog 502).
#pragma once

#include <optional>
#include <string>

#include "manager/document/CatalogData.h"
#include "manager/ui/TemplateDialog.h"

namespace trevlo {

class CVendorDlg : public CTemplateDialog {
  Q_OBJECT

 public:
  // vendorId 0: a new vendor, named presetName to start with.
  CVendorDlg(const CManagerContext& context, const CCatalogData& catalog, long vendorId, const std::string& presetName,
             QWidget* parent);

  // The name saved; valid after OK.
  const std::string& Name() const { return m_name; }
  bool IsModified() const { return m_modified; }

  // The stored name of the first vendor, in name order, whose name contains
  // name or is contained in it, both upper-cased and without ".", ";", ","
  // and ":"; nothing when there is none. Database errors raise.
  static std::optional<std::string> FindSimilarVendor(const CCatalogData& catalog, const std::string& name);

 protected:
  void OnOK() override;
  void OnCancel() override;

  std::string m_name;

 private:
  void Fill(const std::string& presetName);
  // False when the operator declined to add a vendor like an existing one.
  bool Save(const std::string& name, const std::string& comments);

  CCatalogData m_catalog;
  long m_vendorId;
  bool m_modified = false;
};

}  // namespace trevlo
