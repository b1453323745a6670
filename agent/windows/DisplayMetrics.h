// The system metrics query the display probe takes the primary screen's size
// from; a Win32 build answers it with GetSystemMetrics, tests with fixed values.
#pragma once

namespace trevlo {

enum SystemMetric : int {
  kSmCxScreen = 0,  // SM_CXSCREEN: the primary screen's width in pixels
  kSmCyScreen = 1,  // SM_CYSCREEN: its height
};

class IScreenMetrics {
 public:
  virtual ~IScreenMetrics() = default;
  // 0 when the metric cannot be read.
  virtual int GetSystemMetrics(int index) = 0;
};

}  // namespace trevlo
