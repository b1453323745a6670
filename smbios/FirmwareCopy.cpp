/*
 * Reads single files of the boot-time firmware copy and supplies the list of value names that the
 * copying side works through. A read walks down from the root one folder at a time, each opened
 * relative to the one before, and ends with the whole file in memory or with nothing on any
 * failure.
 */
#include "FirmwareCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "smbios/FileDescriptor.h"

namespace trevlo {

const std::vector<std::string>& DmiIdValueNames() {
  static const std::vector<std::string> names = {
      "bios_vendor",    "bios_version",    "bios_date",      "bios_release",      "ec_firmware_release",
      "sys_vendor",     "product_name",    "product_version", "product_serial",   "product_uuid",
      "product_family", "product_sku",     "board_vendor",   "board_name",        "board_version",
      "board_serial",   "board_asset_tag", "chassis_vendor", "chassis_type",      "chassis_version",
      "chassis_serial", "chassis_asset_tag"};
  return names;
}

std::optional<std::string> ReadFirmwareCopyFile(const std::string& root, std::string_view name) {
  // The name has to be a single path component, since a separator or ".." would lead out of the
  // copy's folder.
  if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..") return std::nullopt;
  CFileDescriptor folder(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) return std::nullopt;
  // Each folder of the copy's path, one level at a time, none a link.
  const std::string_view path = kFirmwareCopyFolder;
  // The path ends in a separator, so the loop also enters the last folder: "run",
  // "trevlo-inventory", then "firmware".
  for (size_t start = 0, end; (end = path.find('/', start)) != std::string_view::npos; start = end + 1) {
    const std::string part(path.substr(start, end - start));
    // The next folder is opened before reset closes the current one, which openat still needs as
    // its base.
    folder.reset(::openat(folder.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.get() < 0) return std::nullopt;
  }
  // O_NONBLOCK keeps the open from waiting for a writer when the name is a FIFO; the fstat below
  // then examines the very file that was opened, not whatever the name refers to later.
  const CFileDescriptor file(
      ::openat(folder.get(), std::string(name).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat status {};
  if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    // An empty file gives an empty string, which is different from nothing.
    if (got == 0) return bytes;
    bytes.append(buffer, static_cast<size_t>(got));
  }
}

}  // namespace trevlo
