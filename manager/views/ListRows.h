// The typed records behind the lines of each list, the texts of their cells
// and the comparisons their column clicks sort by. A record's columns are the
// columns of its header string, the first one included even where the list
// leaves it out.
#pragma once

#include <QString>
#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

namespace trevlo {

// What the list commands need of a line beyond its cells.
struct CListLineKeys {
  long vendorId = 0;
  long applicationId = 0;
  long licenceId = 0;
  std::string fileName;  // found files (modes 3 and 4)
  long long fileSize = 0;
  std::string fileVersion;
  std::string filePath;  // the folder, or the source of an installed package ("dpkg:", ...)
};

struct MachineRow {
  std::string deviceId;
  int32_t type = 1000;
  std::string processors;
  std::string speed;
  int32_t memory = -1;       // MB
  int32_t pageFile = -1;     // MB
  int32_t freePercent = -1;  // of all drives together
  std::string system;
  std::string address;
  std::string user;
  std::string manufacturerModel;
  std::string serialNumber;
  std::string location;
  std::string lastInventory;
};

struct DriveRow {
  std::string type;
  std::string volume;
  std::string fileSystem;
  std::string letter;
  int32_t total = -1;  // MB
  int32_t free = -1;   // MB
  int32_t files = -1;
};

// Display adapters, printers, network adapters and search results: texts as read.
struct TextRow {
  std::vector<std::string> cells;
};

struct SoftwareRow {
  std::string deviceId;
  std::string vendor;
  std::string application;
  std::string version;
  std::string folder;
  std::string fileName;
  long long fileSize = 0;
  std::string fileVersion;
};

struct ComplianceRow {
  long vendorId = 0;
  long appId = 0;
  std::string vendor;
  std::string application;
  std::string version;
  int32_t bought = 0;
  int32_t found = 0;
};

struct CountRow {
  long vendorId = 0;
  long appId = 0;
  std::string vendor;
  std::string application;
  std::string version;
  int32_t found = 0;
};

struct VendorRow {
  long vendorId = 0;
  std::string name;
  std::string comments;
  int32_t applications = 0;
};

struct ApplicationRow {
  long vendorId = 0;
  long appId = 0;
  std::string name;
  std::string version;
  std::string fileName;
  int32_t fileSize = 0;
  bool search = false;
};

struct OptionRow {
  std::string name;
  int32_t intValue = 0;
  std::string intText;  // the value as read (empty when not set)
  std::string textValue;
  std::string comments;
};

struct OperatorRow {
  std::string operatorId;
  std::string firstName;
  std::string lastName;
  long level = 0;  // as stored, whatever its size
  std::string comments;
};

struct AccessRow {
  std::string deviceId;
  std::string user;
  std::string date;
  std::string process;
};

struct LicenceRow {
  long vendorId = 0;
  long appId = 0;
  long licenceId = 0;
  std::string application;  // "name version version"
  std::string buyDate;
  int32_t copies = 0;
  std::string copiesText;  // as read (empty when not set)
  bool required = false;
  std::string comments;
};

// Cell texts by record column.
QString ListCell(const MachineRow& row, int column);
QString ListCell(const DriveRow& row, int column);
QString ListCell(const TextRow& row, int column);
QString ListCell(const SoftwareRow& row, int column);
QString ListCell(const ComplianceRow& row, int column);
QString ListCell(const CountRow& row, int column);
QString ListCell(const VendorRow& row, int column);
QString ListCell(const ApplicationRow& row, int column);
QString ListCell(const OptionRow& row, int column);
QString ListCell(const OperatorRow& row, int column);
QString ListCell(const AccessRow& row, int column);
QString ListCell(const LicenceRow& row, int column);

// The column click's order by record column.
int ListCompare(const MachineRow& a, const MachineRow& b, int column);
int ListCompare(const DriveRow& a, const DriveRow& b, int column);
int ListCompare(const TextRow& a, const TextRow& b, int column);
int ListCompare(const SoftwareRow& a, const SoftwareRow& b, int column);
int ListCompare(const ComplianceRow& a, const ComplianceRow& b, int column);
int ListCompare(const CountRow& a, const CountRow& b, int column);
int ListCompare(const VendorRow& a, const VendorRow& b, int column);
int ListCompare(const ApplicationRow& a, const ApplicationRow& b, int column);
int ListCompare(const OptionRow& a, const OptionRow& b, int column);
int ListCompare(const OperatorRow& a, const OperatorRow& b, int column);
int ListCompare(const AccessRow& a, const AccessRow& b, int column);
int ListCompare(const LicenceRow& a, const LicenceRow& b, int column);

template <typename Row>
CListLineKeys ListKeys(const Row&) {
  return {};
}
CListLineKeys ListKeys(const SoftwareRow& row);
CListLineKeys ListKeys(const ComplianceRow& row);
CListLineKeys ListKeys(const CountRow& row);
CListLineKeys ListKeys(const VendorRow& row);
CListLineKeys ListKeys(const ApplicationRow& row);
CListLineKeys ListKeys(const LicenceRow& row);

// The lines of one fill, whatever their record type.
class IListRows {
 public:
  virtual ~IListRows() = default;
  virtual size_t Size() const = 0;
  virtual QString Cell(size_t row, int column) const = 0;
  virtual CListLineKeys Keys(size_t row) const = 0;
  // Sorts the lines by column, keeping the order of lines that compare equal;
  // gives the former position of each line in its new order.
  virtual std::vector<size_t> Sort(int column, bool ascending) = 0;
  // Whether the lines filter themselves (SetFilter) rather than the model
  // filtering them by their cells; text in any of columns record columns
  // from firstColumn on, every line when empty.
  virtual bool FiltersItself() const { return false; }
  virtual void SetFilter(const QString& text, int firstColumn, int columns) {
    (void)text, (void)firstColumn, (void)columns;
  }
};

template <typename Row>
class CListRows final : public IListRows {
 public:
  explicit CListRows(std::vector<Row> rows) : m_rows(std::move(rows)) {}

  size_t Size() const override { return m_rows.size(); }
  QString Cell(size_t row, int column) const override { return ListCell(m_rows[row], column); }
  CListLineKeys Keys(size_t row) const override { return ListKeys(m_rows[row]); }
  std::vector<size_t> Sort(int column, bool ascending) override {
    std::vector<size_t> order(m_rows.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return ascending ? ListCompare(m_rows[a], m_rows[b], column) < 0
                       : ListCompare(m_rows[b], m_rows[a], column) < 0;
    });
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    for (size_t from : order) sorted.push_back(std::move(m_rows[from]));
    m_rows = std::move(sorted);
    return order;
  }
  const std::vector<Row>& Rows() const { return m_rows; }

 private:
  std::vector<Row> m_rows;
};

}  // namespace trevlo
