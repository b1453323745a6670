// The process test on Linux: a process "uses" a program when its executable
// or one of its mapped files has a path containing the name.
#pragma once

#include <string>

#include "agent/Probes.h"

namespace trevlo {

class CLinuxProcessChecker final : public IProcessChecker {
 public:
  // root: the folder that holds proc/ ("/" on a live system).
  CLinuxProcessChecker(IDebugLog& log, std::string root = "/") : m_log(log), m_root(std::move(root)) {}

  bool IsProcessRunning(const std::string& name) override;

 private:
  bool ProcessUses(const std::string& processFolder, const std::string& lowerName) const;

  IDebugLog& m_log;
  std::string m_root;
};

}  // namespace trevlo
