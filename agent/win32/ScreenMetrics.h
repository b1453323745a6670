// The screen metrics of the display probe, from GetSystemMetrics.
#pragma once

#include "agent/windows/DisplayMetrics.h"

namespace trevlo {

class CWin32ScreenMetrics final : public IScreenMetrics {
 public:
  int GetSystemMetrics(int index) override;
};

}  // namespace trevlo
