// The resources of a Windows program file (PE image, 32 or 64 bits): headers,
// section table and resource directory, read from the file with bounded reads
// of just what is needed.
#pragma once

#include <cstdint>
#include <vector>

#include "ByteSource.h"

namespace trevlo {

// Version resources are a few kilobytes; anything above this is not one.
inline constexpr uint32_t kMaxVersionResourceSize = 1u << 20;

// Copies the image's version resource (type 16; its first name; the
// language-neutral entry, else the first language) into out. False when the
// bytes are no PE image, have no version resource, or the resource is empty,
// larger than kMaxVersionResourceSize or outside the file.
bool ReadVersionResource(const IByteSource& image, std::vector<uint8_t>& out);

}  // namespace trevlo
