// The eight folders of the CSV tree by name, without their separator.
#pragma once

namespace trevlo::test {

inline constexpr const char* kTableFolders[] = {"Hardware", "BIOS",     "Results",  "LogicalDrives",
                                                "Network",  "Printers", "Graphics", "AccessLogs"};

}  // namespace trevlo::test
