/*
 * Looks through a program's arguments for a help or version request, prints the answer to standard
 * output and hands back an exit status, or no value when nothing was asked.
 */
#include "StandardOptions.h"

#include <cstdio>
#include <string>

#include "platform/ProgramVersion.h"

namespace trevlo {

StandardRequest FindStandardRequest(int argc, const char* const* argv,
                                    std::initializer_list<std::string_view> moreHelp) {
  StandardRequest request = StandardRequest::None;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") return StandardRequest::Help;
    for (std::string_view help : moreHelp)
      if (argument == help) return StandardRequest::Help;
    // Noted but not returned yet, because a later help argument still wins: "--version -h" gives
    // Help.
    if (argument == "--version") request = StandardRequest::Version;
  }
  return request;
}

int AnswerStandardRequest(StandardRequest request, std::string_view program, std::string_view usage) {
  std::string text;
  if (request == StandardRequest::Help) text = usage;
  else if (request == StandardRequest::Version) text = std::string(program) + ' ' + kSuiteVersion + '\n';
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  // After fwrite the text may still sit in the buffer, so a full disk can show only at the flush;
  // both must succeed for status 0.
  return written && std::fflush(stdout) == 0 ? 0 : 1;
}

std::optional<int> AnswerStandardOptions(int argc, const char* const* argv, std::string_view program,
                                         std::string_view usage, std::initializer_list<std::string_view> moreHelp) {
  const StandardRequest request = FindStandardRequest(argc, argv, moreHelp);
  if (request == StandardRequest::None) return std::nullopt;
  return AnswerStandardRequest(request, program, usage);
}

}  // namespace trevlo
