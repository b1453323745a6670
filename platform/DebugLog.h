// The debug log that stores and probes write their progress to. Programs give
// their stores one sink; what it does with a message is the program's choice.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace trevlo {

class IDebugLog {
 public:
  virtual ~IDebugLog() = default;
  virtual void Write(std::string_view text) = 0;
  // printf-style; the message is formatted first and written whole.
  void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
};

class CNullDebugLog final : public IDebugLog {
 public:
  void Write(std::string_view) override {}
};

// Keeps every message; for tests and for programs that print their log.
class CMemoryDebugLog final : public IDebugLog {
 public:
  void Write(std::string_view text) override { m_text.append(text); }
  const std::string& Text() const { return m_text; }
  void Clear() { m_text.clear(); }

 private:
  std::string m_text;
};

// Opens a log file for appending: never through a link or into a pipe, and a
// new file group-writable whatever the umask. -1, and the reason in problem,
// when it cannot be opened.
int OpenLogForAppend(const std::string& path, std::string* problem = nullptr);

// Appends every message to a file: the file is opened (created when missing,
// never truncated), written and closed for every message, so a crash loses
// nothing already logged. The path is asked for anew for every message; an
// empty path, and any failure, is ignored.
class CFileDebugLog final : public IDebugLog {
 public:
  explicit CFileDebugLog(std::function<std::string()> path) : m_path(std::move(path)) {}
  void Write(std::string_view text) override;

 private:
  std::function<std::string()> m_path;
};

}  // namespace trevlo
