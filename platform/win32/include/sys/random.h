// Declared by platform/win32/PosixShim.h, included in every file of the Windows build.
#pragma once
