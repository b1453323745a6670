/*
 * Asks Windows for a metric; the leading :: keeps the method from calling itself.
 */
#include "agent/win32/ScreenMetrics.h"

#include <windows.h>

namespace trevlo {

int CWin32ScreenMetrics::GetSystemMetrics(int index) { return ::GetSystemMetrics(index); }

}  // namespace trevlo
