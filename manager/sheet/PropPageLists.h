// The device sheet's list pages, read-only snapshots of the device's rows:
// display adapters (517), logical drives (513), network adapters (510),
// printers (518), software (514) and access log (515). Each list (216) takes
// its columns from a heading string and one line per row, in query order.
#pragma once

#include <QList>
#include <QStringList>
#include <cstdint>
#include <string>
#include <vector>

#include "manager/sheet/PropPage.h"
#include "manager/views/ListRows.h"

namespace trevlo {

class IDatabase;

class CComputerListPropPage : public CComputerPropPage {
  Q_OBJECT

 protected:
  struct Layout {
    int templateId;
    int caption;          // group caption string
    int titles;           // comma-separated column headings
    bool skipFirstTitle;  // the heading of the device's own column, which the page leaves out
  };
  CComputerListPropPage(const CManagerContext& context, const Layout& layout);

  void OnInitDialog() override;
  // The device's lines, each its cells, in the order read.
  virtual QList<QStringList> Lines(IDatabase& database, const std::string& device) = 0;
  // Each row's cells from skip on.
  static QList<QStringList> Cells(const std::vector<TextRow>& rows, qsizetype skip = 0);

 private:
  Layout m_layout;
};

class CComputerGraphicPropPage final : public CComputerListPropPage {
  Q_OBJECT

 public:
  explicit CComputerGraphicPropPage(const CManagerContext& context);

 protected:
  QList<QStringList> Lines(IDatabase& database, const std::string& device) override;
};

class CComputerDrivesPropPage final : public CComputerListPropPage {
  Q_OBJECT

 public:
  explicit CComputerDrivesPropPage(const CManagerContext& context);

 protected:
  void OnInitDialog() override;
  QList<QStringList> Lines(IDatabase& database, const std::string& device) override;

 private:
  // The sums of the sizes known, in MB.
  int64_t m_totalSize = 0;
  int64_t m_freeSpace = 0;
};

class CComputerNetworkPropPage final : public CComputerListPropPage {
  Q_OBJECT

 public:
  explicit CComputerNetworkPropPage(const CManagerContext& context);

 protected:
  QList<QStringList> Lines(IDatabase& database, const std::string& device) override;
};

class CComputerPrintersPropPage final : public CComputerListPropPage {
  Q_OBJECT

 public:
  explicit CComputerPrintersPropPage(const CManagerContext& context);

 protected:
  QList<QStringList> Lines(IDatabase& database, const std::string& device) override;
};

class CComputerSoftwaresPropPage final : public CComputerListPropPage {
  Q_OBJECT

 public:
  explicit CComputerSoftwaresPropPage(const CManagerContext& context);

 protected:
  QList<QStringList> Lines(IDatabase& database, const std::string& device) override;
};

class CComputerAccessLogsPropPage final : public CComputerListPropPage {
  Q_OBJECT

 public:
  explicit CComputerAccessLogsPropPage(const CManagerContext& context);

 protected:
  QList<QStringList> Lines(IDatabase& database, const std::string& device) override;
};

}  // namespace trevlo
