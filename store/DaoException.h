// A database engine error: the engine's code and description when it gave
// error information, else only a result code.
#pragma once

#include <exception>
#include <string>

namespace trevlo {

class CDaoException : public std::exception {
 public:
  CDaoException(long code, std::string description, bool hasErrorInfo = true, long scode = 0)
      : m_code(code), m_description(std::move(description)), m_hasErrorInfo(hasErrorInfo), m_scode(scode) {}

  const char* what() const noexcept override { return m_description.c_str(); }

  long m_code;
  std::string m_description;
  bool m_hasErrorInfo;
  long m_scode;
};

}  // namespace trevlo
