// The device sheet's list pages, read-only snapshots of the device's rows:
// display adapters (517), logical drives (513), network adapters (510),
// printers (518), software (514) and access log (515). Each list (216) takes
// its columns from a heading string and one line per row, in query order.
#pragma once

#include <QStringList>
#include <cstdint>

#include "manager/sheet/PropPage.h"

namespace trevlo {

class IRecordset;

class CComputerListPropPage : public CComputerPropPage {
  Q_OBJECT

 protected:
  struct Layout {
    int templateId;
    int caption;          // group caption string
    int titles;           // comma-separated column headings
    bool skipFirstTitle;  // the heading of the device's own column, which the page leaves out
    const char* statement;  // the device's rows, its identifier bound
  };
  CComputerListPropPage(const CManagerContext& context, const Layout& layout);

  void OnInitDialog() override;
  // The cells of one row; by default every value as text.
  virtual QStringList Cells(const IRecordset& row);

 private:
  Layout m_layout;
};

class CComputerGraphicPropPage final : public CComputerListPropPage {
  Q_OBJECT

 public:
  explicit CComputerGraphicPropPage(const CManagerContext& context);
};

class CComputerDrivesPropPage final : public CComputerListPropPage {
  Q_OBJECT

 public:
  explicit CComputerDrivesPropPage(const CManagerContext& context);

 protected:
  void OnInitDialog() override;
  QStringList Cells(const IRecordset& row) override;

 private:
  // The sums of the sizes known, in MB.
  int64_t m_totalSize = 0;
  int64_t m_freeSpace = 0;
};

class CComputerNetworkPropPage final : public CComputerListPropPage {
  Q_OBJECT

 public:
  explicit CComputerNetworkPropPage(const CManagerContext& context);
};

class CComputerPrintersPropPage final : public CComputerListPropPage {
  Q_OBJECT

 public:
  explicit CComputerPrintersPropPage(const CManagerContext& context);
};

class CComputerSoftwaresPropPage final : public CComputerListPropPage {
  Q_OBJECT

 public:
  explicit CComputerSoftwaresPropPage(const CManagerContext& context);

 protected:
  QStringList Cells(const IRecordset& row) override;
};

class CComputerAccessLogsPropPage final : public CComputerListPropPage {
  Q_OBJECT

 public:
  explicit CComputerAccessLogsPropPage(const CManagerContext& context);

 protected:
  QStringList Cells(const IRecordset& row) override;
};

}  // namespace trevlo
