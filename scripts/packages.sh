# The Debian packages each command needs; sourced by run.sh and test.sh.
# shellcheck disable=SC2034
BUILD_PACKAGES=(cmake ninja-build g++ make pkg-config libgtest-dev libgmock-dev help2man
                qt6-base-dev libqt6opengl6-dev qt6-tools-dev qt6-svg-dev qt6-translations-l10n libgl-dev
                fonts-dejavu-core fonts-dejavu-extra
                libsqlite3-dev sqlite3 libcrypt-dev
                bcc bin86 elks-libc nasm
                libcups2-dev libpci-dev librpm-dev libglib2.0-dev libpq-dev
                mdbtools-dev libmdb3)
TEST_PACKAGES=(clang libclang-rt-14-dev llvm-14 llvm lld
               dosbox qemu-system-x86 seabios
               binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
               gcc-mingw-w64-x86-64-win32 gcc-mingw-w64-i686-win32
               libimage-exiftool-perl win32-loader libmono-corlib4.5-dll
               snmpd snmp postgresql
               cups cups-client
               poppler-utils
               xvfb xdotool imagemagick
               passwd util-linux mount hostname iproute2 groff-base man-db systemd
               strace dpkg-dev lintian file desktop-file-utils rpm
               mdbtools
               g++-mingw-w64-x86-64-posix googletest tcl wine wine64)
