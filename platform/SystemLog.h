// The system log, where a program tells administrators what they must see
// (failures, where it worked) beside its own debug log.
#pragma once

#include <string>
#include <string_view>

namespace trevlo {

class ISystemLog {
 public:
  enum class Priority { Error, Warning, Notice, Info };
  virtual ~ISystemLog() = default;
  // One line; a line break in the text becomes a blank.
  virtual void Write(Priority priority, std::string_view line) = 0;
};

class CNullSystemLog final : public ISystemLog {
 public:
  void Write(Priority, std::string_view) override {}
};

// syslog(3) with the program's identifier and the user facility: journald or
// the syslog daemon takes the lines from /dev/log.
class CSyslog final : public ISystemLog {
 public:
  // ident: kept for the life of the object, as openlog(3) wants.
  explicit CSyslog(std::string ident);
  ~CSyslog() override;
  CSyslog(const CSyslog&) = delete;
  CSyslog& operator=(const CSyslog&) = delete;
  void Write(Priority priority, std::string_view line) override;

 private:
  std::string m_ident;
};

// The text with every carriage return and line feed replaced by a blank, so
// that no inserted value can start a line of its own.
std::string OneLine(std::string_view text);

}  // namespace trevlo
