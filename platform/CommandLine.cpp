/*
 * Finds options in the program's arguments by substring, whatever their letter case, and derives
 * the store folder and the debug log from them. The index that FindStoreOption reports fits
 * ArgumentText's skip, which keeps a folder's text from being searched for other options.
 */
#include "CommandLine.h"

#include <filesystem>

#include "FileName.h"
#include "TextUtil.h"

namespace trevlo {

std::string ArgumentText(int argc, char** argv, int skip) {
  std::string text;
  bool first = true;
  for (int i = 1; i < argc; ++i) {
    // The default skip of 0 leaves nothing out, as i starts at 1.
    if (i == skip) continue;
    if (!first) text += ' ';
    first = false;
    text += argv[i];
  }
  return text;
}

std::optional<CStoreOption> FindStoreOption(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    const std::string lower = ToLowerAscii(argument);
    size_t at = lower.find("-store=");
    if (at == std::string::npos) at = lower.find("/store=");
    // The option without its "=": the folder in the next argument would be
    // taken for nothing, and the run would use the program's folder.
    const bool bare = lower == "--store" || lower == "-store" || lower == "/store";
    if (at == std::string::npos && !bare) continue;
    CStoreOption option;
    option.index = i;
    // Both patterns are 7 characters long: "--store=/Data" matches at 1, so the folder starts at
    // 8. It is cut from the original argument to keep its letter case.
    if (!bare) option.folder = argument.substr(at + 7);
    std::error_code error;
    const auto status = std::filesystem::status(option.folder, error);
    if (option.folder.empty())
      option.error = "--store needs a folder: --store=FOLDER";
    else if (!std::filesystem::exists(status) && (!error || error == std::errc::no_such_file_or_directory))
      option.error = "the store folder " + option.folder + " does not exist";
    else if (error)
      option.error = "cannot reach the store folder " + option.folder + ": " + error.message();
    else if (!std::filesystem::is_directory(status))
      option.error = "the store folder " + option.folder + " is not a folder";
    // Done after the messages, which show the folder as given. An empty folder stays empty, since
    // a lone separator would name the root.
    if (!option.folder.empty() && option.folder.back() != kPathSeparator) option.folder += kPathSeparator;
    return option;
  }
  return std::nullopt;
}

bool HasCommandOption(const std::string& arguments, const char* name) {
  // Only the arguments are lower-cased, so name must be given in lower case. "--debug" matches
  // too, as it contains "-debug".
  const std::string lower = ToLowerAscii(arguments);
  return lower.find(std::string("-") + name) != std::string::npos ||
         lower.find(std::string("/") + name) != std::string::npos;
}

std::unique_ptr<IDebugLog> MakeProgramDebugLog(ISystem& system, const std::string& arguments) {
  if (!HasCommandOption(arguments, "debug")) return std::make_unique<CNullDebugLog>();
  // The log keeps a reference to system, which must therefore outlive it.
  return std::make_unique<CFileDebugLog>([&system] {
    const auto path = system.ProgramPath();
    const auto name = system.ComputerName();
    // The computer name becomes part of a path, so one that is not a plain file name gives an
    // empty path, and the message is dropped.
    if (!path || !name || !IsPlainFileName(*name)) return std::string();
    return FolderOf(*path) + *name + ".log";
  });
}

}  // namespace trevlo
