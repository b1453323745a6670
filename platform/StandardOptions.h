// --help and --version, which every program answers before it does anything
// else (no log, no store, no measurement, no window). Each counts only as a
// whole argument: a path that holds "-h" asks for nothing.
#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>

namespace trevlo {

enum class StandardRequest { None, Help, Version };

// "--help" and "-h" ask for the usage, and so does any argument of moreHelp;
// "--version" asks for the version. The usage wins when both are asked.
StandardRequest FindStandardRequest(int argc, const char* const* argv,
                                    std::initializer_list<std::string_view> moreHelp = {});

// Writes the usage as given, or "<program> <suite version>", to standard
// output. The exit status: 0, or 1 when standard output cannot take it.
int AnswerStandardRequest(StandardRequest request, std::string_view program, std::string_view usage);

// Both steps: the exit status when the arguments asked, nothing otherwise.
std::optional<int> AnswerStandardOptions(int argc, const char* const* argv, std::string_view program,
                                         std::string_view usage,
                                         std::initializer_list<std::string_view> moreHelp = {});

}  // namespace trevlo
