/*
 * Turns the wait text into milliseconds, with the default for anything that is not wholly a number
 * in range.
 */
#include "agent/AgentLock.h"

#include <cmath>
#include <cstdlib>

namespace trevlo {

namespace {

constexpr auto kDefaultWait = std::chrono::seconds(5);
constexpr double kLongestWaitSeconds = 600;

}  // namespace

std::chrono::milliseconds AgentLockWait(const char* text) {
  if (!text || !*text) return kDefaultWait;
  char* end = nullptr;
  const double seconds = std::strtod(text, &end);
  // Text left over after the number, as in "5s", gives the default; "nan" fails isfinite.
  if (*end != '\0' || !std::isfinite(seconds) || seconds < 0 || seconds > kLongestWaitSeconds) return kDefaultWait;
  // "0.25" gives 250 ms; smaller fractions are cut off.
  return std::chrono::milliseconds(static_cast<long long>(seconds * 1000));
}

}  // namespace trevlo
