// A database engine error: the engine's code and description when it gave
// error information, else only a result code.
#pragma once

#include <exception>
#include <string>

namespace trevlo {

class CDaoException : public std::exception {
 public:
  // What kind of failure, for callers that treat a refused value differently
  // from a broken database.
  enum class Kind { Refused, Busy, NotFound, NotADatabase, Other };

  CDaoException(long code, std::string description, Kind kind = Kind::Other)
      : m_code(code), m_description(std::move(description)), m_kind(kind) {}

  const char* what() const noexcept override { return m_description.c_str(); }
  // A row the engine would not take (a constraint, a value too long): the
  // database itself is fine.
  bool IsRefusedValue() const { return m_kind == Kind::Refused; }

  long m_code;
  std::string m_description;
  Kind m_kind;
  bool m_hasErrorInfo = true;
  long m_scode = 0;
};

}  // namespace trevlo
