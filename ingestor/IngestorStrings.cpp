/*
 * Holds the import tool's texts in one table and looks them up by number. IngestorText walks the
 * table and fills the two inserts it is given, except in the few report texts that callers fill
 * themselves. The numbers are those of IngestorStringId, so a row and its enumerator must change
 * together.
 */
#include "IngestorStrings.h"

#include "platform/MessageFormat.h"

namespace trevlo {

namespace {

// A macro and not a constant, because only adjacent string literals are joined by the compiler.
#define CONTACT "\n\nPlease, contact System Administrator if you encouter this error frequently."

struct Text {
  int id;
  const char* text;
};

// Found by id and not by position, so rows may be moved, but the first of two equal ids would win.
// Texts 1 to 21 end in their own newline and are printed as they are; 306 to 309 and 57344 do not,
// and their callers add it.
constexpr Text kTexts[] = {
    {1, "\tFATAL ERROR: Initialization failed !\n"},
    {2, "\tWarning: Unable to read CSV inventory results for Device <%1>. Skipping Device <%1>.\n"},
    {3, "\tWarning: Unable to write CSV inventory results to the Database for Device <%1>. Skipping Device <%1>.\n"},
    {4, "\tWarning: Unable to read Access logs CSV results for Device <%1>. Skipping Device <%1>.\n"},
    {5, "\tWarning: Unable to write Access logs CSV results to the Database for Device <%1>. Skipping Device <%1>.\n"},
    {6, "Usage:\n\tIngestor /HELP or -HELP to display this help sreen.\n\tIngestor [CSV_IMPORT_ROOT_FOLDER] "
        "[/EXPORT_CONFIG]\nwhere\n\tCSV_IMPORT_ROOT_FOLDER is the path to root folder where\n\tto find CSV files "
        "(optional). If not provided, the utility\n\twill try to import from the executable folder.\n\n"
        "\t/EXPORT_CONFIG or -EXPORT_CONFIG means to also export the\n\tconfiguration to CSV files (optional).\n\n"},
    {7, "Using folder <%1> as root CSV import directory.\n"},
    {8, "\tWarning: No Device to import found in folder <%1> ! Exiting...\n"},
    {9, "\tFATAL ERROR: DAO Exception raised ! Exiting...\n"},
    {10, "\tFATAL ERROR: CSV Exception raised ! Exiting...\n"},
    {11, "\tFATAL ERROR: Unknown Exception raised ! Exiting...\n"},
    {12, "CSV Import successfull. Existing...\n\n"},
    {13, "Starting CSV import session on %1....\n"},
    {14, "Importing CSV results for Device <%1>...\n"},
    {15, "\tWarning: Unable to delete Access Logs CSV file for Device <%1>.\n"},
    {16, "Exporting configuration Settings to CSV file <%1>...\n"},
    {17, "Exporting configuration Applications to CSV file <%1>...\n"},
    {18, "\tWarning: Unable to write CSV file <%1> !\n"},
    {19, "\tWarning: Unable to read an Access logs CSV line for Device <%1>. The line is set aside in <%2>.\n"},
    {20, "\tWarning: File <%1> refused: %2.\n"},
    {21, "\tRemoved the temporary file <%1> that a stopped writer left.\n"},
    {306, "UNRECOVERABLE ERROR: CSV File Exception\n\nFile %1: %2 (OS error %3)" CONTACT},
    {307, "UNRECOVERABLE ERROR: DAO Exception\n\n%1 (%2)" CONTACT},
    {308, "UNRECOVERABLE ERROR: DAO Exception\n\n\tSCODE_CODE      =%1\tSCODE_FACILITY  =%2\tSCODE_SEVERITY  =%3\n"
          "\tResultFromScode =%4" CONTACT},
    {309, "UNRECOVERABLE ERROR: Trevlo Inventory CSV Import Utility encounter an exception (%1) !\n\n"
          "Please, contact System Administrator."},
    {57344, "Trevlo Inventory CSV Import Utility Version 1.00"},
};

}  // namespace

// Texts 306 to 308 come back with "%1" and the rest still open and both inserts ignored, since
// they need values in numbers or forms that two strings cannot always cover. An unknown id gives
// an empty string, so a missing row prints nothing and raises no error.
std::string IngestorText(int id, const std::string& insert1, const std::string& insert2) {
  // For example, id 20 with "a.csv" and "a link" gives "Warning: File <a.csv> refused: a link."
  // after its tab.
  for (const Text& t : kTexts)
    if (t.id == id) return id >= 306 && id <= 308 ? t.text : FormatInserts(t.text, {insert1, insert2});
  return std::string();
}

}  // namespace trevlo
