// The Windows-family probes and programs on the services of a running system:
// the PSAPI process check, the driver installer through the service manager,
// and Smbview over the system's firmware table.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "agent/windows/WindowsProcessChecker.h"
#include "platform/DebugLog.h"
#include "platform/win32/OsVersion.h"
#include "platform/win32/WideText.h"
#include "platform/win32/WindowsLibraries.h"
#include "smbios/win32/PhysicalMemory.h"
#include "tests/win32/RunProgram.h"

namespace trevlo {
namespace {

namespace fs = std::filesystem;

// A folder of its own below the temporary folder, removed at the end.
class CScratchFolder {
 public:
  explicit CScratchFolder(const char* name) {
    wchar_t temp[MAX_PATH + 1];
    ::GetTempPathW(MAX_PATH + 1, temp);
    m_path = fs::path(temp) / (std::string(name) + "-" + std::to_string(::GetCurrentProcessId()));
    fs::create_directories(m_path);
  }
  ~CScratchFolder() {
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
  }
  const fs::path& Path() const { return m_path; }

 private:
  fs::path m_path;
};

// A program that waits on its standard input until the test ends it.
class CWaitingProgram {
 public:
  explicit CWaitingProgram(const fs::path& program)
      : m_started(testing::StartWithPipe("\"" + Narrow(program.wstring()) + "\" --wait", testing::PipeTo::Input, m_feed,
                                         m_process)) {}
  ~CWaitingProgram() { Stop(); }
  bool Started() const { return m_started; }
  // Until the program has loaded its modules: it has read nothing yet, but
  // its input idles once it waits.
  void WaitUntilRunning() const { ::WaitForInputIdle(m_process.hProcess, 5000); ::Sleep(200); }
  void Stop() {
    if (!m_started) return;
    ::CloseHandle(m_feed);
    ::WaitForSingleObject(m_process.hProcess, 10000);
    ::CloseHandle(m_process.hThread);
    ::CloseHandle(m_process.hProcess);
    m_started = false;
  }

 private:
  HANDLE m_feed = nullptr;
  PROCESS_INFORMATION m_process{};
  bool m_started;
};

TEST(Win32ProcessCheck, FindsARunningProgramAndNoLongerAfterItEnds) {
  CScratchFolder folder("trevlo-process");
  const fs::path program = folder.Path() / "TrevloWaitingProgram.exe";
  fs::copy_file(fs::path(Widen(testing::DistFolder())) / "win32_programs_tests.exe", program);
  CWin32OsVersion version;
  CWin32Libraries libraries;
  CNullDebugLog log;
  CWindowsProcessChecker checker(version, libraries, log);
  EXPECT_FALSE(checker.IsProcessRunning("TrevloWaitingProgram.exe"));
  {
    CWaitingProgram waiting(program);
    ASSERT_TRUE(waiting.Started());
    waiting.WaitUntilRunning();
    EXPECT_TRUE(checker.IsProcessRunning("TrevloWaitingProgram.exe"));
    EXPECT_TRUE(checker.IsProcessRunning("trevlowaitingprogram"));
    waiting.Stop();
  }
  EXPECT_FALSE(checker.IsProcessRunning("TrevloWaitingProgram.exe"));
}

// The service's configuration, or nothing when it is not registered.
std::optional<std::string> ServiceBinaryPath(const wchar_t* name) {
  const SC_HANDLE manager = ::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT);
  if (!manager) return std::nullopt;
  std::optional<std::string> path;
  if (const SC_HANDLE service = ::OpenServiceW(manager, name, SERVICE_QUERY_CONFIG)) {
    DWORD needed = 0;
    ::QueryServiceConfigW(service, nullptr, 0, &needed);
    std::vector<uint8_t> buffer(needed);
    auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer.data());
    if (::QueryServiceConfigW(service, config, needed, &needed)) {
      path = Narrow(config->lpBinaryPathName);
      EXPECT_EQ(config->dwServiceType, static_cast<DWORD>(SERVICE_KERNEL_DRIVER));
    }
    ::CloseServiceHandle(service);
  }
  ::CloseServiceHandle(manager);
  return path;
}

TEST(Win32DriverInstaller, RegistersTheDriverInTheSystemFolderAndRemovesIt) {
  CScratchFolder folder("trevlo-driver");
  fs::copy_file(fs::path(Widen(testing::DistFolder())) / "DriverInstaller.exe", folder.Path() / "DriverInstaller.exe");
  std::ofstream(folder.Path() / "WinIO.sys", std::ios::binary) << "a driver file";
  wchar_t system[MAX_PATH + 1];
  ::GetSystemDirectoryW(system, MAX_PATH + 1);
  const fs::path installed = fs::path(system) / "WinIO.sys";
  const std::string installer = "\"" + Narrow((folder.Path() / "DriverInstaller.exe").wstring()) + "\"";

  const auto install = testing::RunProgram(installer);
  ASSERT_TRUE(install);
  EXPECT_EQ(install->exitCode, 0u) << install->output;
  EXPECT_NE(install->output.find("WinIO driver successfully installed"), std::string::npos) << install->output;
  EXPECT_TRUE(fs::exists(installed));
  const auto path = ServiceBinaryPath(L"WINIO");
  ASSERT_TRUE(path);
  // One separator, the system's, between the folder and the file.
  EXPECT_EQ(*path, Narrow(system) + "\\WinIO.sys");

  const auto remove = testing::RunProgram(installer + " -remove -silent");
  ASSERT_TRUE(remove);
  EXPECT_EQ(remove->exitCode, 0u);
  EXPECT_EQ(remove->output, "");
  EXPECT_FALSE(ServiceBinaryPath(L"WINIO"));
  EXPECT_FALSE(fs::exists(installed));
}

TEST(Win32FirmwareTable, TheSystemsTableIsReadThroughAnEntryPointMadeForIt) {
  ::SetEnvironmentVariableW(L"TREVLO_SMBIOS_DUMP", nullptr);
  CWin32PhysicalMemory memory(nullptr);
  ASSERT_TRUE(memory.InitializeWinIo());
  uint32_t handle = 0;
  const uint8_t* window = memory.MapPhysToLin(kFirmwareWindowAddress, kFirmwareWindowSize, handle);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(std::memcmp(window, "_SM_", 4) == 0 || std::memcmp(window, "_SM3_", 5) == 0);
  EXPECT_TRUE(memory.UnmapPhysicalMemory(handle, window));
  memory.ShutdownWinIo();

  const auto run = testing::RunProgram("\"" + testing::DistFolder() + "Smbview.exe\"");
  ASSERT_TRUE(run);
  EXPECT_EQ(run->exitCode, 0u);
  EXPECT_NE(run->output.find("(Type 0)"), std::string::npos);
  EXPECT_NE(run->output.find("(Type 1)"), std::string::npos);
}

TEST(Win32FirmwareTable, AnAnswerShorterThanItsHeaderSaysIsRefused) {
  std::string answer("\0\x02\x07\0\x40\0\0\0", 8);
  answer += std::string(0x20, '\0');
  EXPECT_FALSE(ImageOfRawSmbios(answer));
  EXPECT_FALSE(ImageOfRawSmbios(std::string("\0\x03", 2)));
}

}  // namespace
}  // namespace trevlo

// The process check starts a copy of this program with --wait: it waits until
// its input ends, and runs no test.
int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--wait") == 0) {
    char buffer[64];
    DWORD got = 0;
    while (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), buffer, sizeof buffer, &got, nullptr) && got > 0) {
    }
    return 0;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
