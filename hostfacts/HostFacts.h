// The host facts library: the processor, the operating system and the memory
// of the computer, gathered once when an object is built and read through its
// getters afterwards. The three classes are the library's whole interface.
#pragma once

#include "hostfacts/CpuInfo.h"
#include "hostfacts/HostFactsSources.h"

// Exported from the shared library: hidden visibility and a version script on
// Linux, dllexport while HostFacts.dll is built on Windows (its users reach the
// functions through its import library).
#if defined(_WIN32)
#if defined(HOSTFACTS_BUILDING)
#define HOSTFACTS_API __declspec(dllexport)
#else
#define HOSTFACTS_API
#endif
#else
#define HOSTFACTS_API __attribute__((visibility("default")))
#endif

namespace trevlo {
struct COsVersionInfo;
}

class HOSTFACTS_API OSInfo {
 public:
  // Identifies the running system.
  OSInfo();
  // Identifies the system the sources describe.
  explicit OSInfo(const trevlo::COsSources& sources);
  OSInfo(const OSInfo& other);
  OSInfo& operator=(const OSInfo& other);
  virtual ~OSInfo();

  const char* getOSName();
  const char* getOSVersion();
  const char* getOSComment();
  int isServer();

 protected:
  virtual void assign(const OSInfo& other);
  virtual void determineOSInfo();

  // Product codes: 1 home, 2 workstation, 3 server, 4 terminal server,
  // 5 enterprise, 6 data center, 0 none. Roles: 1 stand-alone server,
  // 2 primary and 3 backup domain controller, 0 none.
  unsigned int WhichNTProduct(trevlo::COsVersionInfo* info);
  unsigned int WhichNTProductRegistry();
  unsigned int WhichNTRole();
  unsigned int WhichNTRoleRegistry();
  int IsHomeEdition();
  int IsProfessional();
  int IsStandAloneServer();
  int IsPDC();
  int IsBDC();
  int IsTerminalServer();
  int IsEnterpriseServer();
  int IsDataCenterServer();
  int ValidateProductType(const char* type);
  int ValidateProductSuite(const char* suite);

  void determineWindows9x(const trevlo::COsVersionInfo& info);
  void determineWindowsNT(trevlo::COsVersionInfo& info, bool extended);
  void determineLinux(const trevlo::COsVersionInfo& info);

  char m_name[256];
  char m_version[256];
  char m_comment[256];
  int m_server;
  trevlo::COsSources m_sources;
};

class HOSTFACTS_API MemoryInfo {
 public:
  MemoryInfo();
  explicit MemoryInfo(trevlo::IMemoryStatus& source);
  MemoryInfo(const MemoryInfo& other);
  MemoryInfo& operator=(const MemoryInfo& other);
  virtual ~MemoryInfo();

  // Bytes, in 64 bits on every platform (unsigned long is 32 bits on
  // Windows), so memory above 4 GiB is reported as it is.
  uint64_t getTotalRAM() const;
  uint64_t getAvailRAM() const;
  uint64_t getTotalPageFile() const;
  uint64_t getAvailPageFile() const;
  uint64_t getTotalVirtual() const;
  uint64_t getAvailVirtual() const;

 protected:
  void assign(const MemoryInfo& other);
  void determineMemoryInfo(trevlo::IMemoryStatus& source);

  uint64_t m_totalRAM;
  uint64_t m_availRAM;
  uint64_t m_totalPageFile;
  uint64_t m_availPageFile;
  uint64_t m_totalVirtual;
  uint64_t m_availVirtual;
};

class HOSTFACTS_API HostFacts {
 public:
  // The running computer; measures the processor clock (about 50 ms).
  HostFacts();
  // The computer the sources describe.
  explicit HostFacts(const trevlo::CHostFactsSources& sources);
  HostFacts(const HostFacts& other);
  HostFacts& operator=(const HostFacts& other);
  virtual ~HostFacts();

  unsigned int getCpuNumber();
  const char* getCpuVendor();
  const char* getCpuName();
  // MHz; 4,294,967,295 when it could not be found.
  unsigned long getCpuFrequency();
  int getCpuFamily();
  int getCpuModel();
  int getCpuStepping();

  const char* getOSName();
  const char* getOSVersion();
  const char* getOSComment();
  int isServer();

  uint64_t getTotalRAM() const;
  uint64_t getAvailableRAM() const;
  uint64_t getTotalPageFile() const;
  uint64_t getAvailablePageFile() const;
  uint64_t getTotalVirtual() const;
  uint64_t getAvailableVirtual() const;

  // The processor record, for the tools that show all of it.
  const trevlo::CPUInfo& cpuInfo() const;
  // The sources the default constructors use: this running system.
  static const trevlo::CHostFactsSources& liveSources();

 protected:
  virtual void assign(const HostFacts& other);

  trevlo::CPUInfo m_cpu;
  OSInfo m_os;
  MemoryInfo m_memory;
  trevlo::CSystemInformation m_system;
};
