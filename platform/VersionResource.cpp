/*
 * Reads a version resource in place. QueryVersionValue parses the root, then for each key of the
 * path scans the children of the node found last. ParseNode cuts every node at its parent's end,
 * which bounds the next level's scan in turn. Keys and values are views into the caller's bytes,
 * which must outlive them.
 */
#include "VersionResource.h"

#include <algorithm>

#include "TextEncoding.h"
#include "TextUtil.h"

namespace trevlo {

namespace {

constexpr size_t kNodeHeaderSize = 6;  // length, value length, type

uint16_t Le16(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

size_t Align4(size_t offset) { return (offset + 3) & ~size_t{3}; }

struct Node {
  size_t end = 0;  // no further than the parent's end
  std::string_view key;
  CVersionValue value;
  size_t children = 0;
  size_t next = 0;  // where the next sibling starts
};

// The node at begin, inside [begin, limit).
std::optional<Node> ParseNode(std::span<const uint8_t> resource, size_t begin, size_t limit) {
  if (begin > limit || limit - begin < kNodeHeaderSize) return std::nullopt;
  const uint16_t length = Le16(resource, begin);
  // A length below the header size would let next fall back on begin; refusing it keeps the scan
  // over siblings moving forward.
  if (length < kNodeHeaderSize) return std::nullopt;
  Node node;
  node.end = begin + std::min<size_t>(length, limit - begin);
  // Counted from the stated length, not the cut one: begin 40 and length 50 give 92. It may lie
  // past the limit, which ends the scan.
  node.next = Align4(begin + length);
  const uint16_t valueLength = Le16(resource, begin + 2);
  node.value.text = Le16(resource, begin + 4) == 1;

  size_t keyEnd = begin + kNodeHeaderSize;
  while (keyEnd + 2 <= node.end && Le16(resource, keyEnd) != 0) keyEnd += 2;
  if (keyEnd + 2 > node.end) return std::nullopt;  // the key has no end
  const auto* keyBytes = reinterpret_cast<const char*>(resource.data() + begin + kNodeHeaderSize);
  node.key = std::string_view(keyBytes, keyEnd - begin - kNodeHeaderSize);

  // A text value's length counts UTF-16 units, a binary one's bytes.
  const size_t valueBegin = std::min(Align4(keyEnd + 2), node.end);
  const size_t valueSize = node.value.text ? size_t{valueLength} * 2 : valueLength;
  const size_t valueEnd = valueBegin + std::min(valueSize, node.end - valueBegin);
  node.value.bytes = resource.subspan(valueBegin, valueEnd - valueBegin);
  // A node that ends with its value gets children equal to end, so the query's loop does not run.
  node.children = std::min(Align4(valueEnd), node.end);
  return node;
}

}  // namespace

std::optional<CVersionValue> QueryVersionValue(std::span<const uint8_t> resource, std::string_view path) {
  auto node = ParseNode(resource, 0, resource.size());
  if (!node) return std::nullopt;
  for (const std::string& part : Split(path, '\\')) {
    // Skipping empty parts makes "\" alone end at the root's value.
    if (part.empty()) continue;
    std::optional<Node> found;
    for (size_t at = node->children; at < node->end;) {
      auto child = ParseNode(resource, at, node->end);
      if (!child) break;
      if (EqualsNoCase(Utf16LeToUtf8(child->key), part)) {
        found = child;
        break;
      }
      at = child->next;
    }
    if (!found) return std::nullopt;
    node = found;
  }
  return node->value;
}

std::string VersionValueText(const CVersionValue& value) {
  // Without a NUL unit the whole value is taken, less an odd last byte.
  size_t end = 0;
  while (end + 2 <= value.bytes.size() && (value.bytes[end] | value.bytes[end + 1]) != 0) end += 2;
  return Utf16LeToUtf8(std::string_view(reinterpret_cast<const char*>(value.bytes.data()), end));
}

}  // namespace trevlo
