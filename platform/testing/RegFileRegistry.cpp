/*
 * Builds a registry in memory from the text of a registry export, so that keys and values can be
 * queried without a real one. Load reads the file and hands its bytes to Parse, which makes a
 * registry of empty roots and lets a Parser fill it line by line; an error discards the whole
 * result. OpenKey walks the nodes and wraps the one it finds in a Key. A Key holds only a
 * reference to its node, so the registry must outlive the keys it gives out.
 */
#include "platform/testing/RegFileRegistry.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/TextEncoding.h"
#include "platform/TextUtil.h"

namespace trevlo {

// One key: its name as first written, its sub-keys in creation order and its
// values. Lookups go through lower-cased names.
struct CRegFileRegistry::Node {
  explicit Node(std::string keyName) : name(std::move(keyName)) {}
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // Frees the sub-keys one by one so that a path of any depth is freed
  // without recursion.
  ~Node() {
    std::vector<std::unique_ptr<Node>> pending = std::move(children);
    while (!pending.empty()) {
      std::unique_ptr<Node> node = std::move(pending.back());
      pending.pop_back();
      // The node's sub-keys move to the pending list before the node itself goes out of scope, so
      // it is destroyed childless and its destructor does not nest.
      for (auto& child : node->children) pending.push_back(std::move(child));
      node->children.clear();
    }
  }

  Node* FindChild(std::string_view childName) const {
    const auto it = childIndex.find(ToLowerAscii(childName));
    return it == childIndex.end() ? nullptr : it->second;
  }

  Node* FindOrAddChild(std::string_view childName) {
    // A new name gets a null slot here, which is then filled. The first spelling stays: adding
    // "Software" and then "SOFTWARE" returns the same node, still named "Software".
    Node*& slot = childIndex[ToLowerAscii(childName)];
    if (!slot) {
      children.push_back(std::make_unique<Node>(std::string(childName)));
      slot = children.back().get();
    }
    return slot;
  }

  void RemoveChild(std::string_view childName) {
    const auto it = childIndex.find(ToLowerAscii(childName));
    if (it == childIndex.end()) return;
    // The pointer is taken before the index entry is erased, because it is what finds the owning
    // element in children. Erasing that element frees the whole subtree.
    const Node* child = it->second;
    childIndex.erase(it);
    children.erase(std::find_if(children.begin(), children.end(),
                                [child](const std::unique_ptr<Node>& n) { return n.get() == child; }));
  }

  // Empties the key but leaves the node itself in place, which is how a root can be cleared while
  // m_roots goes on owning it.
  void Clear() {
    children.clear();
    childIndex.clear();
    values.clear();
  }

  std::string name;
  std::vector<std::unique_ptr<Node>> children;
  // Lower-cased names to nodes owned by children. Both must change together, or a lookup would
  // return a freed node.
  std::unordered_map<std::string, Node*> childIndex;
  // Keyed by lower-cased name; the default value is stored under the empty name.
  std::unordered_map<std::string, CRegistryValue> values;
};

class CRegFileRegistry::Key final : public IRegistryKey {
 public:
  explicit Key(const Node& node) : m_node(node) {}

  std::optional<CRegistryValue> QueryValue(const std::string& name) const override {
    const auto it = m_node.values.find(ToLowerAscii(name));
    if (it == m_node.values.end()) return std::nullopt;
    return it->second;
  }

  std::vector<std::string> SubKeyNames() const override {
    std::vector<std::string> names;
    names.reserve(m_node.children.size());
    for (const auto& child : m_node.children) names.push_back(child->name);
    return names;
  }

 private:
  const Node& m_node;
};

namespace {

constexpr std::string_view kVersion5Header = "Windows Registry Editor Version 5.00";
constexpr std::string_view kVersion4Header = "REGEDIT4";

// The long and the short spelling of a root lead to the same tree; ReadKeyLine compares them
// without regard to case.
const struct {
  std::string_view name;
  RegistryRoot root;
} kRootNames[] = {
    {"HKEY_LOCAL_MACHINE", RegistryRoot::LocalMachine},   {"HKLM", RegistryRoot::LocalMachine},
    {"HKEY_CURRENT_USER", RegistryRoot::CurrentUser},     {"HKCU", RegistryRoot::CurrentUser},
    {"HKEY_CLASSES_ROOT", RegistryRoot::ClassesRoot},     {"HKCR", RegistryRoot::ClassesRoot},
    {"HKEY_USERS", RegistryRoot::Users},                  {"HKU", RegistryRoot::Users},
    {"HKEY_CURRENT_CONFIG", RegistryRoot::CurrentConfig}, {"HKCC", RegistryRoot::CurrentConfig},
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// 1 to maxDigits hex digits and nothing else.
bool ParseHex(std::string_view text, size_t maxDigits, uint64_t& value) {
  // The length limit also keeps the shift from losing bits, as callers ask for 8 digits at most.
  // After a bad digit, value holds what was read so far and must not be used.
  if (text.empty() || text.size() > maxDigits) return false;
  value = 0;
  for (char c : text) {
    const int digit = HexDigit(c);
    if (digit < 0) return false;
    value = (value << 4) | static_cast<uint64_t>(digit);
  }
  return true;
}

uint64_t LittleEndian(const std::vector<uint8_t>& bytes, size_t width) {
  uint64_t value = 0;
  // Runs from the highest used byte down. Bytes beyond width are ignored and missing ones count as
  // zero: 01 02 with width 4 gives 0x0201, which is 513.
  for (size_t i = std::min(width, bytes.size()); i-- > 0;) value = (value << 8) | bytes[i];
  return value;
}

// Reads a quoted string at the start of text (\\ and \" are the escapes) and
// moves text past its closing quote; false when the string does not end.
bool ReadQuoted(std::string_view& text, std::string& out) {
  out.clear();
  // Starts at 1 because the caller has already seen the opening quote at 0.
  for (size_t i = 1; i < text.size(); ++i) {
    if (text[i] == '"') {
      text.remove_prefix(i + 1);
      return true;
    }
    // A backslash before any other character is kept as text.
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == '"')) ++i;
    out += text[i];
  }
  return false;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  // The <= makes even an empty text give one empty line, so the header check can read m_lines[0]
  // without a test. A final line break likewise yields one more empty line.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace

// Reads the export line by line into the registry's keys. Names and texts are
// kept as UTF-8; the raw data of strings is rebuilt in the export's own form.
class CRegFileRegistry::Parser {
 public:
  // Settles the encoding once for the whole file: a UTF-16LE mark leads to conversion, otherwise a
  // UTF-8 mark is dropped and bytes that are not valid UTF-8 make the file Windows-1252. In that
  // last case m_text keeps the raw bytes and names and texts are converted piece by piece.
  Parser(CRegFileRegistry& registry, std::string_view data) : m_registry(registry) {
    if (data.size() >= 2 && data[0] == '\xFF' && data[1] == '\xFE') {
      m_text = Utf16LeToUtf8(data.substr(2));
    } else {
      if (data.substr(0, 3) == "\xEF\xBB\xBF") data.remove_prefix(3);
      m_windows1252 = !IsValidUtf8(data);
      m_text = data;
    }
    // The lines are views into m_text, so it must not change from here on.
    m_lines = SplitLines(m_text);
  }

  bool Run(std::string* error) {
    if (!ReadAll()) {
      // m_line counts from 0, messages from 1. An error within a continued hex value names the
      // continuation line, since ReadHexBytes has moved m_line there.
      if (error) *error = Format("line %zu: %s", m_line + 1, m_error.c_str());
      return false;
    }
    return true;
  }

 private:
  bool ReadAll() {
    const std::string_view header = Trim(m_lines[0]);
    m_version5 = EqualsNoCase(header, kVersion5Header);
    if (!m_version5 && !EqualsNoCase(header, kVersion4Header))
      return Fail(Format("not a registry export: the first line must be \"%s\" or \"%s\"",
                         std::string(kVersion5Header).c_str(), std::string(kVersion4Header).c_str()));
    // The counter is a member because ReadHexBytes advances it over continuation lines; this loop
    // then resumes after them.
    for (m_line = 1; m_line < m_lines.size(); ++m_line) {
      const std::string_view line = Trim(m_lines[m_line]);
      if (line.empty() || line.front() == ';') continue;
      if (line.front() == '[') {
        if (!ReadKeyLine(line)) return false;
      } else if (line.front() == '"' || line.front() == '@') {
        if (!ReadValueLine(line)) return false;
      } else {
        return Fail("not a key, value or comment line");
      }
    }
    return true;
  }

  bool Fail(std::string message) {
    m_error = std::move(message);
    return false;
  }

  // A name or text of the file as UTF-8.
  std::string Decode(std::string_view raw) const {
    return m_windows1252 ? Windows1252ToUtf8(raw) : std::string(raw);
  }

  // The data of hex(1), hex(2) and hex(7) as UTF-8: UTF-16LE in version 5
  // exports; single bytes in REGEDIT4 ones, Windows-1252 unless both the file
  // and the data are valid UTF-8.
  std::string DecodeStringData(const std::vector<uint8_t>& bytes) const {
    const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (m_version5) return Utf16LeToUtf8(data);
    if (m_windows1252 || !IsValidUtf8(data)) return Windows1252ToUtf8(data);
    return std::string(data);
  }

  bool ReadKeyLine(std::string_view line) {
    // This also catches a lone "[", for which the length less 2 below would wrap around.
    if (line.back() != ']') return Fail("key line without its closing ']'");
    std::string_view path = line.substr(1, line.size() - 2);
    const bool remove = !path.empty() && path.front() == '-';
    if (remove) path.remove_prefix(1);
    std::vector<std::string> names;
    // Empty parts from doubled or trailing backslashes are dropped. One at the front is kept, so
    // that "[\HKLM\X]" fails as an unknown root instead of passing HKLM off as the first name.
    for (const std::string& part : Split(path, '\\'))
      if (!part.empty() || names.empty()) names.push_back(Decode(part));
    Node* node = nullptr;
    for (const auto& [rootName, root] : kRootNames)
      if (EqualsNoCase(names[0], rootName)) node = m_registry.m_roots[static_cast<int>(root)].get();
    if (!node) return Fail(Format("unknown root key \"%s\"", names[0].c_str()));

    // Cleared before either branch, so after a removal line no key is current and a value line
    // that follows is an error.
    m_key = nullptr;
    if (remove) {
      // Removing a key that is not there is no error, as on import.
      for (size_t i = 1; node && i + 1 < names.size(); ++i) node = node->FindChild(names[i]);
      // A root is only emptied, since its node must stay. For a deeper key the loop above stopped
      // at the parent: "[-HKLM\A\B]" walks to A and removes B from it.
      if (node && names.size() == 1) node->Clear();
      if (node && names.size() > 1) node->RemoveChild(names.back());
      return true;
    }
    // Missing keys along the path are created, so parents need no line of their own; a repeated
    // key line returns to the existing node and adds to its values.
    for (size_t i = 1; i < names.size(); ++i) node = node->FindOrAddChild(names[i]);
    m_key = node;
    return true;
  }

  bool ReadValueLine(std::string_view line) {
    if (!m_key) return Fail("value outside any key");
    std::string rawName;
    // The default value has no name text, so rawName stays empty.
    if (line.front() == '@') {
      line.remove_prefix(1);
    } else if (!ReadQuoted(line, rawName)) {
      return Fail("unterminated string");
    }
    const std::string name = ToLowerAscii(Decode(rawName));
    line = Trim(line);
    if (line.empty() || line.front() != '=') return Fail("'=' missing after the value name");
    line = Trim(line.substr(1));

    // Only the bare sign deletes, and deleting an absent value is no error; "-" in quotes is
    // ordinary text.
    if (line == "-") {
      m_key->values.erase(name);
      return true;
    }
    CRegistryValue value;
    if (!line.empty() && line.front() == '"') {
      if (!ReadQuotedValue(line, value)) return false;
    } else if (StartsWithNoCase(line, "dword:")) {
      if (!ReadDword(Trim(line.substr(6)), value)) return false;
    } else if (StartsWithNoCase(line, "hex")) {
      if (!ReadHexValue(line.substr(3), value)) return false;
    } else {
      return Fail("unknown value data (expected \"text\", dword:, hex:, hex(type): or -)");
    }
    // Stored only once it has been read in full. A later line for the same name replaces type and
    // data together.
    m_key->values[name] = std::move(value);
    return true;
  }

  bool ReadQuotedValue(std::string_view line, CRegistryValue& value) {
    std::string raw;
    if (!ReadQuoted(line, raw)) return Fail("unterminated string");
    if (!Trim(line).empty()) return Fail("text after the closing quote");
    value.type = kRegString;
    value.text = Decode(raw);
    // The terminator is part of the data: two zero bytes in version 5, one in REGEDIT4, where the
    // file's own bytes are kept undecoded. The text A gives 41 00 00 00 or 41 00.
    const std::string data = m_version5 ? Utf8ToUtf16Le(value.text) + std::string(2, '\0') : raw + '\0';
    value.bytes.assign(data.begin(), data.end());
    return true;
  }

  bool ReadDword(std::string_view digits, CRegistryValue& value) {
    if (!ParseHex(digits, 8, value.number)) return Fail(Format("bad dword \"%s\"", Decode(digits).c_str()));
    value.type = kRegDword;
    // Lowest byte first, as a registry holds it: dword:00000102 gives the number 258 and the bytes
    // 02 01 00 00.
    for (int shift = 0; shift < 32; shift += 8)
      value.bytes.push_back(static_cast<uint8_t>(value.number >> shift));
    return true;
  }

  // After "hex": ":" for binary data or "(type):" for any other type.
  bool ReadHexValue(std::string_view rest, CRegistryValue& value) {
    uint64_t type = kRegBinary;
    if (!rest.empty() && rest.front() == '(') {
      const size_t close = rest.find(')');
      // The type is itself written in hex, so hex(b) means type 11. Empty parentheses fail because
      // ParseHex wants at least one digit.
      if (close == std::string_view::npos || !ParseHex(rest.substr(1, close - 1), 8, type))
        return Fail("bad value type in hex(...)");
      rest.remove_prefix(close + 1);
    }
    if (rest.empty() || rest.front() != ':') return Fail("':' missing after hex");
    rest.remove_prefix(1);
    if (!ReadHexBytes(rest, value.bytes)) return false;

    value.type = static_cast<uint32_t>(type);
    // The raw bytes are kept for every type; these cases only add the decoded form, and a type not
    // listed has its bytes alone.
    switch (value.type) {
      case kRegString:
      case kRegExpandString: {
        const std::string text = DecodeStringData(value.bytes);
        // Text ends at the first NUL; when there is none, find gives npos and all of it is kept.
        value.text = text.substr(0, text.find('\0'));
        break;
      }
      case kRegMultiString:
        // Each string ends with a NUL and the list with an empty string;
        // empty strings at the end are the terminator and padding.
        value.strings = Split(DecodeStringData(value.bytes), '\0');
        while (!value.strings.empty() && value.strings.back().empty()) value.strings.pop_back();
        break;
      case kRegDword:
        value.number = LittleEndian(value.bytes, 4);
        break;
      case kRegQword:
        value.number = LittleEndian(value.bytes, 8);
        break;
    }
    return true;
  }

  // Comma-separated bytes; a line ending in a backslash continues on the next.
  bool ReadHexBytes(std::string_view text, std::vector<uint8_t>& bytes) {
    // Each round handles one line of the file: "01,02,\" followed by "03" gives three bytes.
    for (;;) {
      text = Trim(text);
      const bool continues = !text.empty() && text.back() == '\\';
      if (continues) text.remove_suffix(1);
      const std::vector<std::string> items = Split(text, ',');
      for (size_t i = 0; i < items.size(); ++i) {
        const std::string_view item = Trim(items[i]);
        uint64_t byte = 0;
        // An empty item is accepted only in last place, so "01,,02" is an error.
        if (item.empty() && i + 1 == items.size()) break;  // after a trailing comma, or no data at all
        if (!ParseHex(item, 2, byte)) return Fail(Format("bad hex byte \"%s\"", Decode(item).c_str()));
        bytes.push_back(static_cast<uint8_t>(byte));
      }
      // A backslash on the very last line of the file simply ends the data.
      if (!continues || m_line + 1 >= m_lines.size()) return true;
      text = m_lines[++m_line];
    }
  }

  CRegFileRegistry& m_registry;
  std::string m_text;  // the whole export; UTF-8 unless m_windows1252
  std::vector<std::string_view> m_lines;
  bool m_windows1252 = false;
  bool m_version5 = false;
  size_t m_line = 0;
  Node* m_key = nullptr;  // the key the value lines belong to
  std::string m_error;
};

CRegFileRegistry::CRegFileRegistry() {
  // The roots exist from the start, so each can be opened even when the export never mentions it.
  for (auto& root : m_roots) root = std::make_unique<Node>("");
}

// Defined where Node is complete, which unique_ptr needs in order to delete one.
CRegFileRegistry::~CRegFileRegistry() = default;

std::unique_ptr<CRegFileRegistry> CRegFileRegistry::Parse(std::string_view data, std::string* error) {
  std::unique_ptr<CRegFileRegistry> registry(new CRegFileRegistry());
  if (!Parser(*registry, data).Run(error)) return nullptr;
  return registry;
}

std::unique_ptr<CRegFileRegistry> CRegFileRegistry::Load(const std::string& path, std::string* error) {
  std::string data;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  bool ok = fd >= 0;
  while (ok) {
    char buffer[64 * 1024];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A read interrupted by a signal is tried again; it is neither an error nor the end.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    data.append(buffer, static_cast<size_t>(n));
  }
  if (!ok) {
    // The message is made before close, which may change errno.
    if (error) *error = path + ": " + std::strerror(errno);
    if (fd >= 0) ::close(fd);
    return nullptr;
  }
  ::close(fd);
  auto registry = Parse(data, error);
  if (!registry && error) *error = path + ": " + *error;
  return registry;
}

std::unique_ptr<IRegistryKey> CRegFileRegistry::OpenKey(RegistryRoot root, const std::string& path) const {
  const auto index = static_cast<size_t>(root);
  // A root value outside the table gives null instead of an access past m_roots; a negative one
  // becomes a huge index and is caught too.
  if (index >= kRootCount) return nullptr;
  const Node* node = m_roots[index].get();
  for (const std::string& name : Split(path, '\\')) {
    // Skipping empty parts lets an empty path open the root itself, and makes stray backslashes
    // harmless.
    if (name.empty()) continue;
    node = node->FindChild(name);
    if (!node) return nullptr;
  }
  return std::make_unique<Key>(*node);
}

}  // namespace trevlo
