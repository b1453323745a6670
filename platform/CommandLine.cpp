#include "CommandLine.h"

#include "FileName.h"
#include "TextUtil.h"

namespace trevlo {

std::string ArgumentText(int argc, char** argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text += ' ';
    text += argv[i];
  }
  return text;
}

bool HasCommandOption(const std::string& arguments, const char* name) {
  const std::string lower = ToLowerAscii(arguments);
  return lower.find(std::string("-") + name) != std::string::npos ||
         lower.find(std::string("/") + name) != std::string::npos;
}

std::unique_ptr<IDebugLog> MakeProgramDebugLog(ISystem& system, const std::string& arguments) {
  if (!HasCommandOption(arguments, "debug")) return std::make_unique<CNullDebugLog>();
  return std::make_unique<CFileDebugLog>([&system] {
    const auto path = system.ProgramPath();
    const auto name = system.ComputerName();
    if (!path || !name || !IsPlainFileName(*name)) return std::string();
    return FolderOf(*path) + *name + ".log";
  });
}

}  // namespace trevlo
