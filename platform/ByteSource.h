// Random access to the bytes of a file or of a buffer, one bounded read at a
// time, so a parser of a large file reads only the parts it needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace trevlo {

class IByteSource {
 public:
  virtual ~IByteSource() = default;
  virtual uint64_t Size() const = 0;
  // Fills out whole from offset; false, with out undefined, when the range
  // reaches past the end or the read fails.
  virtual bool Read(uint64_t offset, std::span<uint8_t> out) const = 0;
};

// A buffer the caller keeps alive.
class CMemoryByteSource : public IByteSource {
 public:
  explicit CMemoryByteSource(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
  uint64_t Size() const override { return m_bytes.size(); }
  bool Read(uint64_t offset, std::span<uint8_t> out) const override;

 private:
  std::span<const uint8_t> m_bytes;
};

// A regular file, opened read-only. Anything else (a folder, a pipe, a
// device) does not open, so a read can never block.
class CFileByteSource : public IByteSource {
 public:
  CFileByteSource() = default;
  CFileByteSource(const CFileByteSource&) = delete;
  CFileByteSource& operator=(const CFileByteSource&) = delete;
  ~CFileByteSource() override;

  bool Open(const std::string& path);
  uint64_t Size() const override { return m_size; }
  bool Read(uint64_t offset, std::span<uint8_t> out) const override;

 private:
  int m_fd = -1;
  uint64_t m_size = 0;
};

}  // namespace trevlo
