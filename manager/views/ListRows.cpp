/*
 * Turns the list records into what a list shows, how it sorts and which stored item a line stands
 * for. Overloads picked by record type do the work: ListCell gives the text of one cell,
 * ListCompare orders two records by one column, and ListKeys hands out the ids or file details
 * behind a line. ListCell and ListCompare share the column numbers, so a column moved in one must
 * move in the other. Sorting mostly reads the stored values and not the cell text, so units and
 * words such as "N/A" stay out of it. A column the record lacks gives an empty cell. Nothing here
 * keeps state.
 */
#include "manager/views/ListRows.h"

#include "manager/document/DeviceKinds.h"
#include "manager/ui/DateText.h"
#include "manager/views/ListCompare.h"

namespace trevlo {

namespace {

// Decodes as UTF-8, which is what fromStdString expects, so the records have to hold their strings
// in that encoding.
QString Text(const std::string& text) { return QString::fromStdString(text); }
// Takes the widest integer so that 32-bit and long fields pass through unchanged; digits come out
// without group separators, 1234567 as "1234567".
QString Number(long long value) { return QString::number(value); }
QString Flag(bool value) { return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }
// Zero and negative sizes leave the cell empty, so 4096 gives "4096 MB" and 0 gives nothing.
// Contrast KnownMegabytes, where 0 is a real value.
QString Megabytes(int32_t value) { return value > 0 ? Number(value) + QStringLiteral(" MB") : QString(); }
// Only -1 stands for a size that was not stored. A full drive with 0 free still shows "0 MB".
QString KnownMegabytes(int32_t value) {
  return value == -1 ? QStringLiteral("N/A") : Number(value) + QStringLiteral(" MB");
}

// A level that is none of the three shows as stored: it gives no rights.
QString LevelName(long level) {
  switch (level) {
    case 0: return QStringLiteral("Operator");
    case 1: return QStringLiteral("Manager");
    case 2: return QStringLiteral("Administrator");
    default: return Number(level);
  }
}

// Share of free space in whole percent, rounded down: 1999 of 3000 gives 199900 / 3000 = 66, shown
// as "66 %".
QString FreePercent(const DriveRow& row) {
  // Catches the -1 of an unknown total and also a total of 0, which would otherwise be a division
  // by zero below.
  if (row.total <= 0) return QStringLiteral("N/A");
  // The widening has to come before the multiplication: 30,000,000 MB times 100 is 3,000,000,000,
  // more than a signed 32-bit number holds.
  return Number(static_cast<long long>(row.free) * 100 / row.total) + QStringLiteral(" %");
}

}  // namespace

QString ListCell(const MachineRow& row, int column) {
  switch (column) {
    case 0: return Text(row.deviceId);
    case 1: return QString::fromLatin1(DeviceKindName(static_cast<uint32_t>(row.type)));
    case 2: return Text(row.processors);
    case 3: return Text(row.speed);
    case 4: return Megabytes(row.memory);
    case 5: return Megabytes(row.pageFile);
    // Here 0 is a value and shows as "0 %"; only a negative number, meaning no known share, leaves
    // the cell empty.
    case 6: return row.freePercent >= 0 ? Number(row.freePercent) + QStringLiteral(" %") : QString();
    case 7: return Text(row.system);
    case 8: return Text(row.address);
    case 9: return Text(row.manufacturerModel);
    case 10: return Text(row.serialNumber);
    case 11: return Text(row.user);
    case 12: return Text(row.location);
    case 13: return ShownDate(row.lastInventory);
    default: return {};
  }
}

int ListCompare(const MachineRow& a, const MachineRow& b, int column) {
  switch (column) {
    case 0: return CompareListText(a.deviceId, b.deviceId);
    // Orders by the stored type number, so devices of one kind stay together, but the kinds do not
    // follow the alphabet of the names shown.
    case 1: return CompareListNumber(a.type, b.type);
    case 2: return CompareListText(a.processors, b.processors);
    // The speed is stored as text, so both sides are turned into numbers first. In plain character
    // order "1000" would come before "900".
    case 3: return CompareListNumber(ListSpeedNumber(a.speed), ListSpeedNumber(b.speed));
    case 4: return CompareListNumber(a.memory, b.memory);
    case 5: return CompareListNumber(a.pageFile, b.pageFile);
    case 6: return CompareListNumber(a.freePercent, b.freePercent);
    case 7: return CompareListText(a.system, b.system);
    // Addresses have a comparison of their own, since plain character order would put a part of 10
    // before a part of 9.
    case 8: return CompareListAddress(a.address, b.address);
    case 9: return CompareListText(a.manufacturerModel, b.manufacturerModel);
    case 10: return CompareListText(a.serialNumber, b.serialNumber);
    case 11: return CompareListText(a.user, b.user);
    case 12: return CompareListText(a.location, b.location);
    case 13: return CompareListDate(a.lastInventory, b.lastInventory);
    default: return 0;
  }
}

QString ListCell(const DriveRow& row, int column) {
  switch (column) {
    case 0: return Text(row.letter);
    case 1: return Text(row.type);
    case 2: return Text(row.fileSystem);
    case 3: return KnownMegabytes(row.total);
    case 4: return KnownMegabytes(row.free);
    // The percentage has no field in the record; it is worked out from total and free each time
    // the cell is asked for.
    case 5: return FreePercent(row);
    case 6: return row.files == -1 ? QStringLiteral("N/A") : Number(row.files);
    case 7: return Text(row.volume);
    default: return {};
  }
}

int ListCompare(const DriveRow& a, const DriveRow& b, int column) {
  switch (column) {
    case 0: return CompareListText(a.letter, b.letter);
    case 1: return CompareListText(a.type, b.type);
    case 2: return CompareListText(a.fileSystem, b.fileSystem);
    // An unknown size takes part as its stored -1, and so counts as less than an empty 0, although
    // its cell reads "N/A".
    case 3: return CompareListNumber(a.total, b.total);
    case 4: return CompareListNumber(a.free, b.free);
    case 5: return CompareListText(FreePercent(a).toStdString(), FreePercent(b).toStdString());
    case 6: return CompareListNumber(a.files, b.files);
    case 7: return CompareListText(a.volume, b.volume);
    default: return 0;
  }
}

QString ListCell(const TextRow& row, int column) {
  // The column is tested for being negative before the cast, and against the row's own cell count
  // after it. Rows may therefore hold fewer cells than the list has columns; the rest show empty.
  return column >= 0 && static_cast<size_t>(column) < row.cells.size() ? Text(row.cells[column]) : QString();
}

int ListCompare(const TextRow& a, const TextRow& b, int column) {
  // Gives a missing cell as empty text, so rows of different lengths can be compared. A negative
  // column needs no test of its own: cast to size_t it becomes a huge number and fails the bound.
  // The cells carry no type, so numbers in them are compared as text too.
  const auto cell = [column](const TextRow& row) {
    return static_cast<size_t>(column) < row.cells.size() ? row.cells[column] : std::string();
  };
  return CompareListText(cell(a), cell(b));
}

QString ListCell(const SoftwareRow& row, int column) {
  switch (column) {
    case 0: return Text(row.deviceId);
    case 1: return Text(row.vendor);
    case 2: return Text(row.application);
    case 3: return Text(row.version);
    case 4: return Text(row.folder);
    case 5: return Text(row.fileName);
    case 6: return Number(row.fileSize);
    case 7: return Text(row.fileVersion);
    default: return {};
  }
}

int ListCompare(const SoftwareRow& a, const SoftwareRow& b, int column) {
  switch (column) {
    case 0: return CompareListText(a.deviceId, b.deviceId);
    case 1: return CompareListText(a.vendor, b.vendor);
    case 2: return CompareListText(a.application, b.application);
    case 3: return CompareListText(a.version, b.version);
    case 4: return CompareListText(a.folder, b.folder);
    case 5: return CompareListText(a.fileName, b.fileName);
    case 6: return CompareListNumber(a.fileSize, b.fileSize);
    case 7: return CompareListText(a.fileVersion, b.fileVersion);
    default: return 0;
  }
}

QString ListCell(const ComplianceRow& row, int column) {
  switch (column) {
    case 0: return Text(row.vendor);
    case 1: return Text(row.application);
    case 2: return Text(row.version);
    case 3: return Number(row.bought);
    case 4: return Number(row.found);
    // Copies left over, negative when more are found than bought: 5 bought and 8 found gives -3.
    // Widening first keeps the subtraction from overflowing a 32-bit range.
    case 5: return Number(static_cast<long long>(row.bought) - row.found);
    default: return {};
  }
}

int ListCompare(const ComplianceRow& a, const ComplianceRow& b, int column) {
  switch (column) {
    case 0: return CompareListText(a.vendor, b.vendor);
    case 1: return CompareListText(a.application, b.application);
    case 2: return CompareListText(a.version, b.version);
    case 3: return CompareListNumber(a.bought, b.bought);
    case 4: return CompareListNumber(a.found, b.found);
    case 5:
      // Repeats the subtraction of the cell, as the record holds only the two counts. A change to
      // the formula belongs in both places.
      return CompareListNumber(static_cast<long long>(a.bought) - a.found,
                               static_cast<long long>(b.bought) - b.found);
    default: return 0;
  }
}

QString ListCell(const CountRow& row, int column) {
  switch (column) {
    case 0: return Text(row.vendor);
    case 1: return Text(row.application);
    case 2: return Text(row.version);
    case 3: return Number(row.found);
    default: return {};
  }
}

int ListCompare(const CountRow& a, const CountRow& b, int column) {
  switch (column) {
    case 0: return CompareListText(a.vendor, b.vendor);
    case 1: return CompareListText(a.application, b.application);
    case 2: return CompareListText(a.version, b.version);
    case 3: return CompareListNumber(a.found, b.found);
    default: return 0;
  }
}

QString ListCell(const VendorRow& row, int column) {
  switch (column) {
    case 0: return Text(row.name);
    case 1: return Text(row.comments);
    case 2: return Number(row.applications);
    default: return {};
  }
}

int ListCompare(const VendorRow& a, const VendorRow& b, int column) {
  switch (column) {
    case 0: return CompareListText(a.name, b.name);
    case 1: return CompareListText(a.comments, b.comments);
    case 2: return CompareListNumber(a.applications, b.applications);
    default: return 0;
  }
}

QString ListCell(const ApplicationRow& row, int column) {
  switch (column) {
    case 0: return Text(row.name);
    case 1: return Text(row.version);
    case 2: return Text(row.fileName);
    case 3: return Number(row.fileSize) + QStringLiteral(" bytes");
    case 4: return Flag(row.search);
    default: return {};
  }
}

int ListCompare(const ApplicationRow& a, const ApplicationRow& b, int column) {
  switch (column) {
    case 0: return CompareListText(a.name, b.name);
    case 1: return CompareListText(a.version, b.version);
    case 2: return CompareListText(a.fileName, b.fileName);
    case 3: return CompareListNumber(a.fileSize, b.fileSize);
    // The flag is compared as a number, not by the words TRUE and FALSE that the cell shows.
    case 4: return CompareListNumber(a.search, b.search);
    default: return 0;
  }
}

QString ListCell(const OptionRow& row, int column) {
  switch (column) {
    case 0: return Text(row.name);
    case 1: return Text(row.intText);
    case 2: return Text(row.textValue);
    case 3: return Text(row.comments);
    default: return {};
  }
}

int ListCompare(const OptionRow& a, const OptionRow& b, int column) {
  switch (column) {
    case 0: return CompareListText(a.name, b.name);
    // The record carries the value twice: intText is what the cell shows, intValue is what sorts.
    // Whoever fills an OptionRow must set both from the same value, or the order will not match
    // the cells.
    case 1: return CompareListNumber(a.intValue, b.intValue);
    case 2: return CompareListText(a.textValue, b.textValue);
    case 3: return CompareListText(a.comments, b.comments);
    default: return 0;
  }
}

QString ListCell(const OperatorRow& row, int column) {
  switch (column) {
    case 0: return Text(row.operatorId);
    case 1: return Text(row.firstName);
    case 2: return Text(row.lastName);
    case 3: return LevelName(row.level);
    case 4: return Text(row.comments);
    default: return {};
  }
}

int ListCompare(const OperatorRow& a, const OperatorRow& b, int column) {
  switch (column) {
    case 0: return CompareListText(a.operatorId, b.operatorId);
    case 1: return CompareListText(a.firstName, b.firstName);
    case 2: return CompareListText(a.lastName, b.lastName);
    // Sorts by rank, Operator (0), Manager (1), Administrator (2), where the names shown would put
    // Administrator first.
    case 3: return CompareListNumber(a.level, b.level);
    case 4: return CompareListText(a.comments, b.comments);
    default: return 0;
  }
}

QString ListCell(const AccessRow& row, int column) {
  switch (column) {
    case 0: return Text(row.deviceId);
    case 1: return Text(row.user);
    case 2: return ShownDate(row.date);
    case 3: return Text(row.process);
    default: return {};
  }
}

int ListCompare(const AccessRow& a, const AccessRow& b, int column) {
  switch (column) {
    case 0: return CompareListText(a.deviceId, b.deviceId);
    case 1: return CompareListText(a.user, b.user);
    case 2: return CompareListText(a.date, b.date);
    case 3: return CompareListText(a.process, b.process);
    default: return 0;
  }
}

QString ListCell(const LicenceRow& row, int column) {
  switch (column) {
    case 0: return Text(row.application);
    case 1: return ShownDate(row.buyDate);
    case 2: return Text(row.copiesText);
    case 3: return Flag(row.required);
    case 4: return Text(row.comments);
    default: return {};
  }
}

// The purchase date and the comments do not order the licences.
int ListCompare(const LicenceRow& a, const LicenceRow& b, int column) {
  switch (column) {
    case 0: return CompareListText(a.application, b.application);
    // Sorts by the numeric copies while the cell shows copiesText, so the two fields have to be
    // filled together.
    case 2: return CompareListNumber(a.copies, b.copies);
    case 3: return CompareListNumber(a.required, b.required);
    default: return 0;
  }
}

// A software line is identified by its file, not by ids: only the four file fields are set and the
// others keep the defaults of CListLineKeys. The path is the folder alone, without the file name.
CListLineKeys ListKeys(const SoftwareRow& row) {
  CListLineKeys keys;
  keys.fileName = row.fileName;
  keys.fileSize = row.fileSize;
  keys.fileVersion = row.fileVersion;
  keys.filePath = row.folder;
  return keys;
}

// The braces fill the keys by position, beginning with vendor, application and licence. Reordering
// the fields of CListLineKeys could swap ids here without a compile error. A 0 or empty value
// marks a key this kind of line does not have.
CListLineKeys ListKeys(const ComplianceRow& row) { return {row.vendorId, row.appId, 0, {}, 0, {}, {}}; }
CListLineKeys ListKeys(const CountRow& row) { return {row.vendorId, row.appId, 0, {}, 0, {}, {}}; }
// A vendor's line stands for no single application, so the second id stays 0.
CListLineKeys ListKeys(const VendorRow& row) { return {row.vendorId, 0, 0, {}, 0, {}, {}}; }
CListLineKeys ListKeys(const ApplicationRow& row) { return {row.vendorId, row.appId, 0, {}, 0, {}, {}}; }
// The only line that fills the third id: licence 12 for application 7 of vendor 3 begins 3, 7, 12.
CListLineKeys ListKeys(const LicenceRow& row) { return {row.vendorId, row.appId, row.licenceId, {}, 0, {}, {}}; }

}  // namespace trevlo
