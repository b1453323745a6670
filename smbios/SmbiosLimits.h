// Sizes the SMBIOS readers share.
#pragma once

#include <cstdint>

namespace trevlo {

// The largest structure table the reader takes: the 32-bit maximum size of
// the SMBIOS 3 entry point must not make a copy swallow the memory.
inline constexpr uint32_t kMaxTableLength = 16u << 20;

// A dump file (the --dump-bin format) holds its entry point in its first 20h
// bytes and the table from there on, so no dump is larger than this.
inline constexpr uint64_t kDumpEntryPointArea = 0x20;
inline constexpr uint64_t kMaxDumpFileSize = kDumpEntryPointArea + kMaxTableLength;

}  // namespace trevlo
