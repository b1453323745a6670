// The user's own folder for what programs keep between runs: $XDG_STATE_HOME,
// else ~/.local/state.
#pragma once

#include <optional>
#include <string>

namespace trevlo {

// The state folder with the subfolder joined, ending in a separator; the
// folders that are missing are made, readable by the user alone (0700).
// $XDG_STATE_HOME counts only when it is an absolute path; the home folder is
// $HOME, else the account's. nullopt, with the reason in problem, when the
// folder cannot be made.
std::optional<std::string> UserStateFolder(const std::string& subfolder, std::string& problem);

}  // namespace trevlo
