# The Windows build (cmake/mingw-w64-x86_64.cmake): the console programs that
# run on the inventoried desktops, HostInfo with HostFacts.dll, Smbview and
# DriverInstaller, over the Win32 family of the platform layer (platform/win32/),
# and their tests, which run under Wine. The manager stays Linux-only.

# The POSIX names the shared code uses that mingw-w64 lacks (PosixShim.h).
add_compile_options(-include ${PROJECT_SOURCE_DIR}/platform/win32/PosixShim.h)
add_compile_definitions(_FILE_OFFSET_BITS=64)
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/platform/win32/include)
# Files open in binary mode, as on POSIX (mingw-w64's binmode.o).
link_libraries(${CMAKE_FIND_ROOT_PATH}/lib/binmode.o)

add_library(trevlo_platform STATIC
  platform/ByteSource.cpp
  platform/CommandLine.cpp
  platform/DateTime.cpp
  platform/DebugLog.cpp
  platform/FileException.cpp
  platform/FileName.cpp
  platform/FileVersionInfo.cpp
  platform/MessageFormat.cpp
  platform/PeImage.cpp
  platform/ProgramDebugLog.cpp
  platform/StandardOptions.cpp
  platform/System.cpp
  platform/SystemLog.cpp
  platform/TextEncoding.cpp
  platform/TextFile.cpp
  platform/TextUtil.cpp
  platform/TreePath.cpp
  platform/UserLanguage.cpp
  platform/VersionResource.cpp
  platform/win32/Drives.cpp
  platform/win32/OsVersion.cpp
  platform/win32/PosixShim.cpp
  platform/win32/Registry.cpp
  platform/win32/System.cpp
  platform/win32/SystemLog.cpp
  platform/win32/UserStateFolder.cpp
  platform/win32/WideText.cpp
  platform/win32/WindowsLibraries.cpp)
target_include_directories(trevlo_platform PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_definitions(trevlo_platform PUBLIC TREVLO_VERSION="${PROJECT_VERSION}")
target_link_libraries(trevlo_platform PUBLIC mpr bcrypt)

add_library(trevlo_platform_testing STATIC platform/testing/FixtureDrives.cpp)
target_link_libraries(trevlo_platform_testing PUBLIC trevlo_platform)

# HostFacts.dll and HostInfo.
set(hostfacts_sources
  hostfacts/CpuIdentification.cpp
  hostfacts/CpuNames.cpp
  hostfacts/HostFacts.cpp
  hostfacts/MemoryInfo.cpp
  hostfacts/OSInfo.cpp
  hostfacts/windows/OSInfoWindows.cpp
  hostfacts/win32/LiveSources.cpp
  # The rule of the Linux family too, which a Windows system never reports.
  hostfacts/linux/OSInfoLinux.cpp
  platform/linux/Facts.cpp)
add_library(HostFacts SHARED ${hostfacts_sources})
target_compile_definitions(HostFacts PRIVATE HOSTFACTS_BUILDING)
target_link_libraries(HostFacts PRIVATE trevlo_platform)
set_target_properties(HostFacts PROPERTIES PREFIX "")
trevlo_deliverable(HostFacts)
add_library(trevlo_hostfacts_core STATIC ${hostfacts_sources})
target_link_libraries(trevlo_hostfacts_core PUBLIC trevlo_platform)
add_library(trevlo_cpuid_recording STATIC hostfacts/CpuidRecording.cpp)
target_link_libraries(trevlo_cpuid_recording PUBLIC trevlo_platform)
add_executable(HostInfo hostfacts/HostInfo.cpp)
target_link_libraries(HostInfo PRIVATE HostFacts trevlo_cpuid_recording trevlo_platform)
trevlo_deliverable(HostInfo)

# The SMBIOS reader over the firmware table of the system, and Smbview.
add_library(trevlo_smbios STATIC
  smbios/CodeTable.cpp
  smbios/DecodeTables.cpp
  smbios/DmiReader.cpp
  smbios/DumpWriter.cpp
  smbios/MemoryImage.cpp
  smbios/NameLookups.cpp
  smbios/StructureDump.cpp
  smbios/StructureLayouts.cpp
  smbios/win32/PhysicalMemory.cpp)
target_link_libraries(trevlo_smbios PUBLIC trevlo_platform)
add_executable(Smbview smbios/Smbview.cpp smbios/SmbviewMain.cpp)
target_link_libraries(Smbview PRIVATE trevlo_smbios)
trevlo_deliverable(Smbview)

# SQLite from the amalgamation of Debian's source package of the Linux
# build's version (scripts/sqlite-amalgamation.sh).
set(TREVLO_SQLITE_AMALGAMATION "" CACHE PATH "The folder of sqlite3.c and sqlite3.h")
if(NOT EXISTS "${TREVLO_SQLITE_AMALGAMATION}/sqlite3.c")
  message(FATAL_ERROR "The Windows build needs SQLite's amalgamation: -DTREVLO_SQLITE_AMALGAMATION=FOLDER "
                      "(scripts/sqlite-amalgamation.sh FOLDER makes it)")
endif()
add_library(trevlo_sqlite3 STATIC ${TREVLO_SQLITE_AMALGAMATION}/sqlite3.c)
target_include_directories(trevlo_sqlite3 SYSTEM PUBLIC ${TREVLO_SQLITE_AMALGAMATION})
target_compile_definitions(trevlo_sqlite3 PRIVATE SQLITE_THREADSAFE=1 SQLITE_DQS=0 SQLITE_ENABLE_FTS5)
target_compile_options(trevlo_sqlite3 PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS trevlo_sqlite3)

# The store on the database file only (store/win32/FileEngine.cpp: no server
# engine); passwords hashed with the system's own SHA-512 (store/win32).
add_library(trevlo_store STATIC
  store/AccessLog.cpp
  store/Application.cpp
  store/Computer.cpp
  store/CsvExport.cpp
  store/CsvInteract.cpp
  store/CsvLines.cpp
  store/CsvTree.cpp
  store/DaoInteract.cpp
  store/Database.cpp
  store/DatabaseFileKind.cpp
  store/DatabaseSetup.cpp
  store/DbValue.cpp
  store/DefaultSettings.cpp
  store/DeviceRecord.cpp
  store/ErrorReporter.cpp
  store/History.cpp
  store/InstalledPackages.cpp
  store/Interact.cpp
  store/RecordText.cpp
  store/Schema.cpp
  store/SqliteDatabase.cpp
  store/StarterCatalog.cpp
  store/StoreLocation.cpp
  store/Tables.cpp
  store/win32/FileEngine.cpp
  store/win32/PasswordHash.cpp)
target_link_libraries(trevlo_store PUBLIC trevlo_platform SQLite::SQLite3 bcrypt)

# Ingestor.
add_library(trevlo_ingestor STATIC
  ingestor/AccessLogClaim.cpp
  ingestor/CsvImport.cpp
  ingestor/FileStamp.cpp
  ingestor/Ingestor.cpp
  ingestor/IngestorStrings.cpp
  ingestor/Prefetch.cpp)
target_link_libraries(trevlo_ingestor PUBLIC trevlo_store)
add_executable(Ingestor ingestor/main.cpp)
target_link_libraries(Ingestor PRIVATE trevlo_ingestor HostFacts)
trevlo_deliverable(Ingestor)

# The agent: its driver and probes over the Windows-family sources (the
# registry layouts, PSAPI, inetmib1.dll) and the Win32 ones of agent/win32.
add_library(trevlo_agent STATIC
  agent/AgentApp.cpp
  agent/AgentLockWait.cpp
  agent/AgentReports.cpp
  agent/AgentStatusDlg.cpp
  agent/AgentStrings.cpp
  agent/BiosFileOption.cpp
  agent/BiosProbe.cpp
  agent/DisplayProbe.cpp
  agent/DriveScanner.cpp
  agent/HostProbe.cpp
  agent/NetworkProbe.cpp
  agent/PackageScanner.cpp
  agent/PrinterProbe.cpp
  agent/TextAgentUi.cpp)
target_link_libraries(trevlo_agent PUBLIC trevlo_store trevlo_smbios HostFacts)
add_library(trevlo_agent_windows STATIC
  agent/windows/BiosRegistry.cpp
  agent/windows/DisplayPrinterValues.cpp
  agent/windows/DisplayRegistry.cpp
  agent/windows/PrinterRegistry.cpp
  agent/windows/WindowsHostIdentity.cpp
  agent/windows/WindowsProcessChecker.cpp
  agent/win32/AgentMutex.cpp
  agent/win32/ScreenMetrics.cpp
  agent/win32/SnmpExtensionLoader.cpp)
target_link_libraries(trevlo_agent_windows PUBLIC trevlo_agent snmpapi)
add_executable(TrevloInventory agent/main.cpp)
target_link_libraries(TrevloInventory PRIVATE trevlo_agent_windows)
trevlo_deliverable(TrevloInventory)

# DriverInstaller through the service manager.
add_library(trevlo_driverinstaller STATIC driverinstaller/DriverInstaller.cpp driverinstaller/win32/SystemFolder.cpp)
target_link_libraries(trevlo_driverinstaller PUBLIC trevlo_smbios)
add_executable(DriverInstaller driverinstaller/main.cpp)
target_link_libraries(DriverInstaller PRIVATE trevlo_driverinstaller)
trevlo_deliverable(DriverInstaller)

if(TREVLO_BUILD_TESTS)
  enable_testing()
  add_subdirectory(tests/win32)
endif()
