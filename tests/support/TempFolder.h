// A temporary folder for one test, removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace trevlo::test {

class TempFolder {
 public:
  TempFolder() {
    // mkdtemp writes the chosen letters over the six X's and creates the folder, so it needs a
    // buffer it may change.
    std::string pattern = (std::filesystem::temp_directory_path() / "trevlo-test-XXXXXX").string();
    m_path = ::mkdtemp(pattern.data());
    // operator/ only joins the two texts and relies on this separator.
    m_path += '/';
  }
  ~TempFolder() {
    std::error_code ignored;
    // The overload with an error code is used so that a failed removal does not throw out of the
    // destructor.
    std::filesystem::remove_all(m_path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder, ending in a separator.
  const std::string& path() const { return m_path; }
  std::string operator/(const std::string& name) const { return m_path + name; }

 private:
  std::string m_path;
};

inline std::string ReadBytes(const std::string& path) {
  // A file that cannot be opened reads as an empty string, just like an empty file.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

inline bool Exists(const std::string& path) { return std::filesystem::exists(path); }

}  // namespace trevlo::test
