# Cross build for 64-bit Windows with Debian's mingw-w64, the POSIX thread
# model (std::thread and std::mutex need it; the win32 model has neither in
# GCC 12). Programs are linked with their GCC and C++ runtimes inside, so a
# Windows folder needs no DLL of the toolchain beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TREVLO_MINGW_TRIPLET x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${TREVLO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TREVLO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TREVLO_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TREVLO_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Windows 7 is the oldest system these programs ask for (GetSystemFirmwareTable,
# BCryptGenRandom, GetTickCount64).
add_compile_definitions(_WIN32_WINNT=0x0601 WINVER=0x0601 UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)
add_link_options(-static -static-libgcc -static-libstdc++)

# The tests run the built programs under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
