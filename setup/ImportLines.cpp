/*
 * Turns the numbers of import texts into printed lines, filling in the inserts they carry. Some
 * warnings and every failure also set m_troubled, which stays set for the life of the object, so
 * Troubled() answers for the whole import.
 */
#include "setup/ImportLines.h"

#include <cstdio>

#include "platform/MessageFormat.h"
#include "store/DaoException.h"

namespace trevlo {
namespace {

struct CText {
  int id;
  const char* text;
};

// The import's strings of the English language module, taken from its table
// when the build is configured.
constexpr CText kTexts[] = {
#include "ImportTexts.inc"
};

enum : int { kEngineReport = 1221, kGeneralReport = 1223 };

std::string Text(int id, const std::vector<std::string>& inserts = {}) {
  for (const CText& text : kTexts)
    if (text.id == id) return FormatInserts(text.text, inserts);
  // An id missing from the table prints as its number in parentheses, so the report still gets a
  // line.
  return "(" + std::to_string(id) + ")";
}

}  // namespace

void CImportLines::Working(int id) { std::printf("%s\n", Text(id).c_str()); }

void CImportLines::Warning(int id, const std::vector<std::string>& inserts) {
  // Both ends count, and so does an id later numbered between them.
  if (id >= kImportCatalogFailed && id <= kImportDevicesFailed) m_troubled = true;
  std::fprintf(stderr, "TrevloSetup: %s\n", Text(id, inserts).c_str());
}

void CImportLines::Failure(const std::exception* error) {
  m_troubled = true;
  std::string text;
  // A null error casts to null and so takes the general report, as does a CDaoException without
  // error info.
  if (const auto* dao = dynamic_cast<const CDaoException*>(error); dao && dao->m_hasErrorInfo)
    text = Text(kEngineReport, {dao->m_description, std::to_string(dao->m_code)});
  else
    text = Text(kGeneralReport, {error && *error->what() ? error->what() : "Unknown error"});
  std::fprintf(stderr, "TrevloSetup: %s\n", text.c_str());
}

}  // namespace trevlo
