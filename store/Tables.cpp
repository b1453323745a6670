#include "Tables.h"

#include <string_view>

#include "platform/DateTime.h"

namespace trevlo {

namespace {

using enum ColumnType;

// A column only the manager's own statements use, or a counter.
CColumn Unmapped(const char* name, ColumnType type, unsigned roles = kPlain) { return {name, type, roles}; }

// The purchase date is kept as "%Y-%m-%d" ("1900-1-1" when not valid) and
// read back whatever the locale.
CColumn BuyDateColumn() {
  return {"BuyDate", Text, kPlain,
          [](const void* record) {
            return CDbValue::Text(static_cast<const CCommentsData*>(record)->BuyDateText());
          },
          [](void* record, const CDbValue& value) { static_cast<CCommentsData*>(record)->BuyDate = ParseDate(value.text); }};
}

template <typename Record>
CTableOf<Record> Table(const char* name, std::vector<CColumn> columns, CLineRule line = {}) {
  CTableOf<Record> table;
  table.name = name;
  table.columns = std::move(columns);
  table.line = std::move(line);
  return table;
}

// Whether a statement of this writer holds the column.
bool Writes(const CColumn& column, Writer writer) {
  if (column.type == Counter || !(column.Mapped() || column.Is(kDeviceKey))) return false;
  switch (writer) {
    case Writer::Agent: return !column.Is(kManagerOnly);
    case Writer::ManagerAdd: return true;
    case Writer::ManagerSave: return !column.Is(kInventoryOnly);
  }
  return false;
}

CDbValue ValueOf(const CColumn& column, const std::string& machineID, const void* record) {
  return column.Mapped() ? column.read(record) : CDbValue::Text(machineID);
}

const char* KeyName(const CTable& table) {
  for (const CColumn& column : table.columns)
    if (column.Is(kDeviceKey)) return column.name;
  return "MachineID";
}

}  // namespace

const CTableOf<CComputer>& HardwareTable() {
  static const auto table = Table<CComputer>(
      "Hardware", {
                      Mapped<&CComputer::MachineID>("MachineID", Text, kDeviceKey),
                      Mapped<&CComputer::OSName>("OSName", Text),
                      Mapped<&CComputer::OSVersion>("OSVersion", Text),
                      Mapped<&CComputer::OSComment>("OSComment", Text),
                      Mapped<&CComputer::ProcessorType>("ProcessorType", Text),
                      Mapped<&CComputer::ProcessorSpeed>("ProcessorSpeed", Text),
                      Mapped<&CComputer::NumberOfProcessor>("NumberOfProcessor", Long),
                      Mapped<&CComputer::PhysicalMemory>("PhysicalMemory", Long),
                      Mapped<&CComputer::PageFileSize>("PageFileSize", Long),
                      Mapped<&CComputer::Manufacturer>("Manufacturer", Text, kManagerOnly),
                      Mapped<&CComputer::Model>("Model", Text, kManagerOnly),
                      Mapped<&CComputer::SerialNumber>("SerialNumber", Text, kManagerOnly),
                      Mapped<&CComputer::IPAddress>("IPAddress", Text),
                      Mapped<&CComputer::ExecutionTime>("ExecutionTime", Text, kInventoryOnly),
                      Mapped<&CComputer::LastCheckDate>("LastCheckDate", Text),
                      Mapped<&CComputer::UserName>("UserName", Text),
                      Mapped<&CComputer::Type>("Type", Long),
                      Mapped<&CComputer::LinkedTo>("LinkedTo", Text, kManagerOnly),
                      Mapped<&CComputer::Description>("Description", Text),
                  },
      // Lines of older writers end after UserName: no device kind.
      {{}, 13, CLineRule::Short::Dropped});
  return table;
}

const CTableOf<CBiosData>& BiosTable() {
  static const auto table = Table<CBiosData>(
      "BIOS", {
                  Unmapped("MachineID", Text, kDeviceKey),
                  Mapped<&CBiosData::SystemManufacturer>("SystemManufacturer", Text, kQuotesReplaced),
                  Mapped<&CBiosData::SystemModel>("SystemModel", Text, kQuotesReplaced),
                  Mapped<&CBiosData::SerialNumber>("SerialNumber", Text, kQuotesReplaced),
                  Mapped<&CBiosData::MachineType>("MachineType", Text, kQuotesReplaced),
                  Mapped<&CBiosData::BIOSManufacturer>("BIOSManufacturer", Text, kQuotesReplaced),
                  Mapped<&CBiosData::BIOSVersion>("BIOSVersion", Text, kQuotesReplaced),
                  Mapped<&CBiosData::BIOSDate>("BIOSDate", Text, kQuotesReplaced),
              },
      // The BIOS line puts serial, model, version and date first; older
      // writers stop after the version or a later field.
      {{"MachineID", "SerialNumber", "SystemModel", "BIOSVersion", "BIOSDate", "SystemManufacturer",
        "BIOSManufacturer", "MachineType"},
       4,
       CLineRule::Short::NotAvailable});
  return table;
}

const CTableOf<CLogicalDrive>& LogicalDrivesTable() {
  static const auto table = Table<CLogicalDrive>(
      "LogicalDrives", {
                           Unmapped("MachineID", Text, kDeviceKey),
                           Mapped<&CLogicalDrive::DriveLetter>("DriveLetter", Text),
                           Mapped<&CLogicalDrive::Type>("Type", Text),
                           Mapped<&CLogicalDrive::TotalSize>("TotalSize", Long),
                           Mapped<&CLogicalDrive::FreeSpace>("FreeSpace", Long),
                           Mapped<&CLogicalDrive::VolumName>("VolumName", Text),
                           Mapped<&CLogicalDrive::FileSystem>("FileSystem", Text),
                           Mapped<&CLogicalDrive::NumberOfFiles>("NumberOfFiles", Long),
                       });
  return table;
}

const CTableOf<CAppResult>& ResultsTable() {
  static const auto table = Table<CAppResult>(
      "Results", {
                     Unmapped("ResultID", Counter),
                     Unmapped("MachineID", Text, kDeviceKey),
                     Mapped<&CAppResult::AppID>("AppID", Long),
                     Mapped<&CAppResult::Filepath>("Filepath", Text),
                     Mapped<&CAppResult::Filename>("Filename", Text),
                     Mapped<&CAppResult::Filesize>("Filesize", Long),
                     Mapped<&CAppResult::Fileversion>("Fileversion", Text),
                 });
  return table;
}

const CTableOf<CGraphicAdapter>& GraphicsTable() {
  static const auto table = Table<CGraphicAdapter>(
      "Graphics", {
                      Unmapped("MachineID", Text, kDeviceKey),
                      Mapped<&CGraphicAdapter::AdapterDesc>("AdapterDesc", Text),
                      Mapped<&CGraphicAdapter::Chipset>("Chipset", Text),
                      Mapped<&CGraphicAdapter::Memory>("Memory", Text),
                      Mapped<&CGraphicAdapter::Resolution>("Resolution", Text),
                  },
      // Lines of older writers end with the memory.
      {{}, 3, CLineRule::Short::Untouched});
  return table;
}

const CTableOf<CPrinterEntry>& PrintersTable() {
  static const auto table = Table<CPrinterEntry>(
      "Printers", {
                      Unmapped("MachineID", Text, kDeviceKey),
                      Mapped<&CPrinterEntry::PrinterDesc>("PrinterDesc", Text),
                      Mapped<&CPrinterEntry::Driver>("Driver", Text),
                      Mapped<&CPrinterEntry::Port>("Port", Text),
                  });
  return table;
}

const CTableOf<CNetworkAdapter>& NetworkTable() {
  static const auto table = Table<CNetworkAdapter>(
      "Network", {
                     Unmapped("MachineID", Text, kDeviceKey),
                     Mapped<&CNetworkAdapter::Description>("Description", Text),
                     Mapped<&CNetworkAdapter::Type>("Type", Text),
                     Mapped<&CNetworkAdapter::TypeMIB>("TypeMIB", Text),
                     Mapped<&CNetworkAdapter::Speed>("Speed", Text),
                     Mapped<&CNetworkAdapter::HWAddr>("HWAddr", Text),
                     Mapped<&CNetworkAdapter::Status>("Status", Text),
                     Mapped<&CNetworkAdapter::IPAddr>("IPAddr", Text),
                     Mapped<&CNetworkAdapter::IPNetMask>("IPNetMask", Text),
                 });
  return table;
}

const CTableOf<CAccessLog>& AccessLogsTable() {
  static const auto table = Table<CAccessLog>(
      "AccessLogs", {
                        Mapped<&CAccessLog::MachineID>("MachineID", Text, kDeviceKey),
                        Mapped<&CAccessLog::UserID>("UserID", Text),
                        Mapped<&CAccessLog::LogonDate>("LogonDate", Text),
                        Mapped<&CAccessLog::Process>("Process", Text),
                    },
      {{}, 0, CLineRule::Short::Untouched, true});
  return table;
}

const CTable& ConfigTable() {
  static const CTable table{"Config",
                            {Unmapped("Name", Text), Unmapped("intValue", Long), Unmapped("textValue", Text),
                             Unmapped("Notes", Text)}};
  return table;
}

const CTable& VendorsTable() {
  static const CTable table{"Vendors", {Unmapped("VendorID", Counter), Unmapped("Name", Text), Unmapped("Comments", Text)}};
  return table;
}

const CTableOf<CApplication>& AppsTable() {
  static const auto table = Table<CApplication>(
      "Apps", {
                  Mapped<&CApplication::AppID>("AppID", Counter),
                  Unmapped("VendorID", Long),
                  Mapped<&CApplication::Name>("Name", Text),
                  Mapped<&CApplication::Version>("Version", Text),
                  Mapped<&CApplication::Filename>("Filename", Text),
                  Mapped<&CApplication::Filesize>("Filesize", Long),
                  Unmapped("CheckForThisApp", YesNo),
              });
  return table;
}

const CTable& LicencesTable() {
  static const CTable table{"Licences",
                            {Unmapped("LicenceID", Counter), Unmapped("AppID", Long), Unmapped("BuyDate", ColumnType::Date),
                             Unmapped("Copies", Long), Unmapped("Required", YesNo), Unmapped("Comments", Text)}};
  return table;
}

const CTableOf<CCommentsData>& CommentsTable() {
  static const auto table = Table<CCommentsData>(
      "Comments", {
                      Unmapped("MachineID", Text, kDeviceKey),
                      BuyDateColumn(),
                      Mapped<&CCommentsData::Location>("Location", Text),
                      Mapped<&CCommentsData::WarantyProvider>("WarantyProvider", Text),
                      Mapped<&CCommentsData::WarantyLength>("WarantyLength", Long),
                      Mapped<&CCommentsData::WarantyComments>("WarantyComments", Text),
                      Mapped<&CCommentsData::PrimaryUser>("PrimaryUser", Text),
                      Mapped<&CCommentsData::Comments>("Comments", Text),
                  });
  return table;
}

const CTable& OperatorsTable() {
  static const CTable table{"Operators",
                            {Unmapped("OperatorID", Text), Unmapped("OperatorPassword", Text),
                             Unmapped("OperatorFirstName", Text), Unmapped("OperatorLastName", Text),
                             Unmapped("OperatorAccess", Long), Unmapped("OperatorComments", Text)}};
  return table;
}

const CColumn* CTable::Find(const char* column) const {
  for (const CColumn& c : columns)
    if (std::string_view(c.name) == column) return &c;
  return nullptr;
}

const std::vector<const CTable*>& InventoryTables() {
  static const std::vector<const CTable*> tables = {
      &HardwareTable(), &BiosTable(),   &LogicalDrivesTable(), &ResultsTable(), &GraphicsTable(),
      &PrintersTable(), &NetworkTable(), &AccessLogsTable(),   &ConfigTable(),  &VendorsTable(),
      &AppsTable(),     &LicencesTable(), &CommentsTable(),    &OperatorsTable()};
  return tables;
}

// ------------------------------------------------------------ statements

std::vector<const CColumn*> LineFields(const CTable& table) {
  std::vector<const CColumn*> fields;
  if (!table.line.order.empty()) {
    for (const char* name : table.line.order) fields.push_back(table.Find(name));
  } else {
    for (const CColumn& column : table.columns)
      if (Writes(column, Writer::Agent)) fields.push_back(&column);
  }
  return fields;
}

std::string CopiedColumns(const CTable& table) {
  std::string names;
  for (const CColumn& column : table.columns) {
    if (column.type == Counter) continue;
    if (!names.empty()) names += ", ";
    names += column.name;
  }
  return names;
}

std::string InsertSql(const CTable& table, Writer writer) {
  std::string names, markers;
  for (const CColumn& column : table.columns) {
    if (!Writes(column, writer)) continue;
    if (!names.empty()) names += ", ", markers += ", ";
    names += column.name;
    markers += "?";
  }
  return std::string("INSERT INTO ") + table.name + " (" + names + ") VALUES (" + markers + ")";
}

std::string UpdateSql(const CTable& table, Writer writer) {
  std::string sets;
  for (const CColumn& column : table.columns) {
    if (!Writes(column, writer) || column.Is(kDeviceKey)) continue;
    if (!sets.empty()) sets += ", ";
    sets += std::string(column.name) + " = ?";
  }
  return std::string("UPDATE ") + table.name + " SET " + sets + " WHERE " + KeyName(table) + " = ?";
}

std::string SelectSql(const CTable& table) {
  std::string names;
  for (const CColumn& column : table.columns) {
    if (!column.Mapped()) continue;
    if (!names.empty()) names += ", ";
    names += column.name;
  }
  return "SELECT " + names + " FROM " + table.name + " WHERE " + KeyName(table) + " = ?";
}

CDbParams InsertValues(const CTable& table, Writer writer, const std::string& machineID, const void* record) {
  CDbParams values;
  for (const CColumn& column : table.columns)
    if (Writes(column, writer)) values.push_back(ValueOf(column, machineID, record));
  return values;
}

CDbParams UpdateValues(const CTable& table, Writer writer, const std::string& machineID, const void* record) {
  CDbParams values;
  for (const CColumn& column : table.columns)
    if (Writes(column, writer) && !column.Is(kDeviceKey)) values.push_back(ValueOf(column, machineID, record));
  values.push_back(CDbValue::Text(machineID));
  return values;
}

}  // namespace trevlo
