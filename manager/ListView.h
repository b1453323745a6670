// The right pane: the list the selected tree node stands for, in report
// style with full-row and multiple selection.
#pragma once

#include <QStandardItemModel>
#include <QTreeView>
#include <string>
#include <vector>

#include "manager/Views.h"

namespace trevlo {

class CTrevloInventoryManagerDoc;

class CTrevloInventoryManagerListView : public QTreeView, public IListView {
  Q_OBJECT

 public:
  CTrevloInventoryManagerListView(CTrevloInventoryManagerDoc& document, QWidget* parent);

  void SetDatabase(IDatabase* database) override { m_database = database; }
  void Clear() override;
  void ClearAndUntitle() override;
  int ItemCount() const override;

  void ShowDevices(const std::string& deviceId) override;
  void ShowDrives(const std::string& deviceId) override;
  void ShowAdapters(const std::string& deviceId) override;
  void ShowPrinters(const std::string& deviceId) override;
  void ShowNetwork(const std::string& deviceId) override;
  void ShowSoftware(const std::string& deviceId) override;
  void ShowCompliance() override;
  void ShowSoftwareCount() override;
  void ShowSettings() override;
  void ShowVendors(long vendorId) override;
  void ShowVendorApps(const std::string& vendorName, long vendorId) override;
  void ShowVendorLicences(const std::string& vendorName, long vendorId) override;
  void ShowOperators(const std::string& operatorId) override;
  void ShowAccessLogs(const std::string& deviceId) override;
  void RunSearch() override;

  // What printing reads: the mode the lines belong to, and the cells as shown.
  int Mode() const;
  int ColumnCount() const;
  QString CellText(int row, int column) const;

  // Runs a context-menu command (800 to 822) on the selected lines.
  void OnCommand(int id);

  // What the commands read: the document, the model rows of the selected lines
  // in the order the list shows them, and the keys a line's record holds.
  CTrevloInventoryManagerDoc& Document() const { return m_document; }
  std::vector<int> SelectedRows() const;
  struct LineKeys {
    long vendorId = 0;
    long applicationId = 0;
    long licenceId = 0;
    std::string fileName;     // found files (modes 3 and 4)
    long long fileSize = 0;
    std::string fileVersion;
  };
  LineKeys KeysOf(int row) const;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 signals:
  // The number of lines changed.
  void CountChanged(int count);

 private:
  CTrevloInventoryManagerDoc& m_document;
  IDatabase* m_database = nullptr;
  QStandardItemModel m_model;
};

}  // namespace trevlo
