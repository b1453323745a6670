/*
 * Lists the deployed applications and runtimes of a Flatpak installation by walking its folders,
 * and decodes the binary deploy file of each for size and version. The decoder works on positions
 * within the whole file: CVariantReader checks bounds and reads numbers, strings and arrays,
 * StringEntry picks one key out of a dictionary entry, and ParseFlatpakDeployData finds the
 * members by their framing offsets. Damaged data gives no value rather than a partial one, and
 * Read then still lists the package.
 */
#include "FlatpakInstallation.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/linux/WholeFile.h"

namespace trevlo {

namespace {

// The serialised GVariant layout (little-endian, in normal form): a
// container of n bytes ends in framing offsets of 1, 2, 4 or 8 bytes each,
// as n needs.
size_t OffsetSize(size_t n) {
  if (n == 0) return 0;
  // n is the size of the whole container, offsets included: 255 bytes take offsets of 1 byte, 256
  // bytes offsets of 2.
  if (n <= 0xFF) return 1;
  if (n <= 0xFFFF) return 2;
  if (n <= 0xFFFFFFFFu) return 4;
  return 8;
}

// The next multiple of 8, or at itself when it is one: 13 gives 16, and 16 stays 16.
size_t Align8(size_t at) { return (at + 7) & ~size_t{7}; }

// Keeps a view only, so the data must outlive the reader and the views it returns. Alignment is
// counted from the start of the data, which holds for nested containers because those read here
// start at multiples of 8.
class CVariantReader {
 public:
  explicit CVariantReader(std::string_view data) : m_data(data) {}

  // The unsigned number of width bytes at at; nothing beyond the data.
  std::optional<uint64_t> Number(size_t at, size_t width) const {
    // Written as a subtraction because at + width could wrap around.
    if (at > m_data.size() || width > m_data.size() - at) return std::nullopt;
    uint64_t value = 0;
    // The lowest byte comes first: 2C 01 gives 0x2C + 0x100 = 300. The cast to uint8_t keeps bytes
    // from 0x80 up from being sign-extended.
    for (size_t i = 0; i < width; ++i) value |= uint64_t(uint8_t(m_data[at + i])) << (8 * i);
    return value;
  }
  // A string value in [begin, end): its bytes up to the closing NUL.
  std::optional<std::string_view> String(size_t begin, size_t end) const {
    if (begin >= end || end > m_data.size() || m_data[end - 1] != '\0') return std::nullopt;
    return m_data.substr(begin, end - 1 - begin);
  }
  // The elements of an array of variable-size elements aligned to 8.
  std::optional<std::vector<std::pair<size_t, size_t>>> Elements(size_t begin, size_t end) const {
    std::vector<std::pair<size_t, size_t>> elements;
    if (begin == end) return elements;
    const size_t width = OffsetSize(end - begin);
    // The last offset is the end of the last element and thereby the start of the offset table.
    // Elements of 20 and 30 bytes lie at 0 to 20 and 24 to 54; the table holds 20 and 54, and the
    // array has 56 bytes.
    const auto last = Number(end - width, width);
    if (!last || *last > end - begin) return std::nullopt;
    const size_t table = begin + *last;
    if ((end - table) % width != 0) return std::nullopt;
    size_t start = begin;
    for (size_t at = table; at < end; at += width) {
      const auto stop = Number(at, width);
      // Ends must not go backwards or reach into the table, which keeps the returned ranges inside
      // the array.
      if (!stop || begin + *stop < start || begin + *stop > table) return std::nullopt;
      elements.emplace_back(start, begin + *stop);
      start = Align8(begin + *stop);
    }
    return elements;
  }
  const std::string_view& Data() const { return m_data; }

 private:
  std::string_view m_data;
};

// The string held by a dictionary entry {sv} whose key is key.
std::optional<std::string> StringEntry(const CVariantReader& reader, size_t begin, size_t end, std::string_view key) {
  // An entry has a single offset, the end of its key; the value runs from the next multiple of 8
  // up to that offset.
  const size_t width = OffsetSize(end - begin);
  if (end - begin < width) return std::nullopt;
  const auto keyEnd = reader.Number(end - width, width);
  if (!keyEnd || begin + *keyEnd > end - width) return std::nullopt;
  const auto name = reader.String(begin, begin + *keyEnd);
  if (!name || *name != key) return std::nullopt;
  // The variant: its value, a NUL, its type.
  const size_t valueBegin = Align8(begin + *keyEnd);
  const size_t valueEnd = end - width;
  if (valueBegin >= valueEnd) return std::nullopt;
  const std::string_view variant = reader.Data().substr(valueBegin, valueEnd - valueBegin);
  // The type text holds no NUL, so the last NUL is the separator. "1.2" is stored as 1.2, NUL,
  // NUL, s: the separator is at 4, and the four bytes before it are the string with its own NUL.
  const size_t nul = variant.rfind('\0');
  if (nul == std::string_view::npos || variant.substr(nul + 1) != "s") return std::nullopt;
  const auto text = reader.String(valueBegin, valueBegin + nul);
  if (!text) return std::nullopt;
  return std::string(*text);
}

}  // namespace

std::optional<CFlatpakDeployData> ParseFlatpakDeployData(std::string_view data) {
  const CVariantReader reader(data);
  const size_t n = data.size();
  const size_t width = OffsetSize(n);
  // Room for three offsets and the 8-byte size; the subtractions from n below rely on it.
  if (n < 3 * width + 8) return std::nullopt;
  // Origin, commit and subpaths end where their framing offsets say.
  const auto originEnd = reader.Number(n - width, width);
  // Offsets are stored in reverse, the first member's last. The size has none, being of fixed
  // width, nor has the metadata, which ends where the offsets begin.
  const auto commitEnd = reader.Number(n - 2 * width, width);
  const auto subpathsEnd = reader.Number(n - 3 * width, width);
  if (!originEnd || !commitEnd || !subpathsEnd || *originEnd > *commitEnd || *commitEnd > *subpathsEnd)
    return std::nullopt;
  if (!reader.String(0, *originEnd) || !reader.String(*originEnd, *commitEnd)) return std::nullopt;
  // The size is aligned to 8: subpaths ending at 77 put it at 80 and the metadata at 88.
  const size_t sizeAt = Align8(*subpathsEnd);
  const size_t metadataEnd = n - 3 * width;
  const auto size = reader.Number(sizeAt, 8);
  // Number checks against the end of the data only; the second test keeps the size from
  // overlapping the offsets.
  if (!size || sizeAt + 8 > metadataEnd) return std::nullopt;
  CFlatpakDeployData deploy;
  deploy.installedSize = *size;
  const auto entries = reader.Elements(Align8(sizeAt + 8), metadataEnd);
  if (!entries) return std::nullopt;
  // No stop at the first match: if the key occurs twice, the later one counts.
  for (const auto& [begin, end] : *entries)
    if (auto version = StringEntry(reader, begin, end, "appdata-version")) deploy.version = std::move(*version);
  return deploy;
}

std::string UserFlatpakFolder() {
  // Relative paths in either variable are passed over; without a usable HOME the user database is
  // asked.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/') return std::string(data) + "/flatpak";
  const char* home = std::getenv("HOME");
  std::string folder = home && home[0] == '/' ? home : "";
  if (folder.empty())
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) folder = user->pw_dir;
  return folder.empty() ? std::string() : folder + "/.local/share/flatpak";
}

void CFlatpakInstallation::Read(std::vector<CInstalledPackage>& packages, IDebugLog& log) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (m_folder.empty() || !fs::is_directory(m_folder, error)) {
    log.Printf("\tNo Flatpak installation <%s>.\n", m_folder.c_str());
    return;
  }
  // The subfolders in sorted order, so that the packages come out in the same order on every run.
  // A parent that is missing or unreadable gives none, which makes an absent "runtime" folder no
  // error.
  const auto folders = [](const fs::path& parent) {
    std::vector<fs::path> children;
    std::error_code ignored;
    for (fs::directory_iterator it(parent, ignored), end; !ignored && it != end; it.increment(ignored))
      if (it->is_directory(ignored)) children.push_back(it->path());
    std::sort(children.begin(), children.end());
    return children;
  };
  for (const char* kind : {"app", "runtime"}) {
    for (const fs::path& id : folders(fs::path(m_folder) / kind)) {
      for (const fs::path& arch : folders(id)) {
        for (const fs::path& branch : folders(arch)) {
          const fs::path active = branch / "active";
          // A branch without an active deployment is not listed. The test follows links, so active
          // may be one.
          if (!fs::is_directory(active, error)) continue;
          CInstalledPackage package;
          package.name = id.filename().string();
          std::string content;
          const std::string deployFile = (active / "deploy").string();
          if (!ReadWholeFile(deployFile, content)) {
            log.Printf("\tThe Flatpak deploy data <%s> cannot be read: %s\n", deployFile.c_str(), std::strerror(errno));
          } else if (const auto deploy = ParseFlatpakDeployData(content)) {
            package.size = deploy->installedSize;
            package.version = deploy->version;
          } else {
            log.Printf("\tThe Flatpak deploy data <%s> is damaged; its size and version are not known.\n",
                       deployFile.c_str());
          }
          // Reached after a failed read as well: the package is then listed by name without the
          // deploy data. The name is the id alone, so two branches of one application give two
          // entries of the same name.
          packages.push_back(std::move(package));
        }
      }
    }
  }
}

}  // namespace trevlo
