/*
 * Turns a store folder and a computer name into a system-wide mutex and tries to own it.
 * TryAcquire drops an earlier lock, identifies the folder, makes the mutex and asks without
 * waiting; after Busy, Wait asks again for the configured time on the same handle. Release must
 * run on the thread that acquired it.
 */
#include "agent/win32/AgentMutex.h"

#include <windows.h>

#include "platform/TextUtil.h"
#include "platform/win32/WideText.h"

namespace trevlo {

CAgentMutex::~CAgentMutex() { Release(); }

IAgentLock::Outcome CAgentMutex::TryAcquire(const std::string& storeFolder, const std::string& computer) {
  Release();
  // Access 0 is enough to query the folder, and a folder opens only with
  // FILE_FLAG_BACKUP_SEMANTICS.
  const HANDLE folder = ::CreateFileW(Widen(storeFolder).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  BY_HANDLE_FILE_INFORMATION info{};
  const bool known = folder != INVALID_HANDLE_VALUE && ::GetFileInformationByHandle(folder, &info);
  if (folder != INVALID_HANDLE_VALUE) ::CloseHandle(folder);
  if (!known) {
    m_problem = storeFolder + ": cannot be opened";
    return Outcome::Unavailable;
  }
  // "Global\" reaches across logon sessions. Index parts 1 and 0x2a end the name in
  // 000000010000002a.
  const std::string name = Format("Global\\TrevloInventory-%s-%08lx-%08lx%08lx", ToLowerAscii(computer).c_str(),
                                  info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow);
  m_mutex = ::CreateMutexW(nullptr, FALSE, Widen(name).c_str());
  if (!m_mutex) {
    m_problem = name + ": the mutex cannot be made";
    return Outcome::Unavailable;
  }
  return WaitFor(0);
}

IAgentLock::Outcome CAgentMutex::WaitFor(unsigned long milliseconds) {
  switch (::WaitForSingleObject(m_mutex, milliseconds)) {
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED:  // the agent before ended without letting go
      m_held = true;
      return Outcome::Acquired;
    case WAIT_TIMEOUT: return Outcome::Busy;
    default: m_problem = "the agent mutex cannot be waited for"; return Outcome::Unavailable;
  }
}

IAgentLock::Outcome CAgentMutex::Wait() {
  if (!m_mutex) return Outcome::Unavailable;
  return WaitFor(static_cast<unsigned long>(m_wait.count()));
}

// Ownership is given up before the handle closes; a repeated call does nothing.
void CAgentMutex::Release() {
  if (m_held) ::ReleaseMutex(m_mutex);
  m_held = false;
  if (m_mutex) ::CloseHandle(m_mutex);
  m_mutex = nullptr;
}

}  // namespace trevlo
