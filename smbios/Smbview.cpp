#include "Smbview.h"

#include "platform/TextUtil.h"
#include "smbios/StructureDump.h"
#include "smbios/ToolOptions.h"

namespace trevlo {

CSmbviewOptions SmbviewOptions(const std::string& programPath, const std::string& arguments) {
  CSmbviewOptions options;
  options.help = HasToolOption(programPath, arguments, "h");  // "h" also finds "help"
  options.debug = HasToolOption(ToLowerAscii(programPath), ToLowerAscii(arguments), "debug");
  return options;
}

int RunSmbview(const CSmbviewOptions& options, CDmiReader& reader, IDebugLog& log, std::FILE* out) {
  if (options.help) {
    std::fprintf(out, "Smbview dump to screen DMI Table Structures of a computer.\n\n%s\n%s\n%s", "Usage:",
                 "\t-debug or /debug force the program to create a log file <ComputerName.log> in the same "
                 "directory as the executable.",
                 "\t-help or /help or -h or /h show the program  usage.\n\n");
    return 0;
  }
  log.Write("Initializing DMI BIOS API...\n");
  if (!reader.Load()) {
    std::fputs("error while initializing\n", out);
    log.Write("Failed !\n\n");
    return 1;
  }
  log.Write("Initializing DMI Structure search for all structure type...");
  if (!reader.BeginSearch(-1)) {
    std::fputs("error while initializing\n", out);
    log.Write("Failed !\nShutting down DMI BIOS API...\n\n");
    reader.Unload();
    return 1;
  }
  log.Write("OK\nSearching DMI structure...\n");
  const uint8_t* structure = nullptr;
  for (int code; (code = reader.NextStructure(structure)) != -1;) {
    const std::string name = StructureTypeName(code);
    std::fprintf(out, "Structure: %s (Type %d)", name.c_str(), code);
    std::fputs("\n", out);
    log.Printf("\tDMI Structure %s (Type %d) found.\n", name.c_str(), code);
    const std::string block = DumpStructure(reader, code, structure);
    std::fwrite(block.data(), 1, block.size(), out);
  }
  log.Write("DMI structure search finished.\nShutting down DMI BIOS API...");
  reader.Unload();
  log.Write("OK.\n\n");
  return 0;
}

}  // namespace trevlo
