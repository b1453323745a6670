// The eight folders of the CSV tree by name, without their separator: the
// store's own list.
#pragma once

#include <array>
#include <cstddef>
#include <iterator>
#include <string_view>
#include <utility>

#include "store/CsvTree.h"

namespace trevlo::test {

namespace table_folders {

inline constexpr size_t kCount = std::size(csv_folder::kAll);
inline constexpr size_t kLongest = 32;

// Each name in its own array, ended by a null character.
struct Names {
  char text[kCount][kLongest + 1];
};

constexpr Names Stripped() {
  Names names{};
  for (size_t i = 0; i < kCount; ++i) {
    const std::string_view name = CsvFolderName(csv_folder::kAll[i]);
    for (size_t c = 0; c < name.size() && c < kLongest; ++c) names.text[i][c] = name[c];
  }
  return names;
}

inline constexpr Names kNames = Stripped();

template <size_t... I>
constexpr std::array<const char*, kCount> Pointers(std::index_sequence<I...>) {
  return {kNames.text[I]...};
}

}  // namespace table_folders

inline constexpr std::array<const char*, table_folders::kCount> kTableFolders =
    table_folders::Pointers(std::make_index_sequence<table_folders::kCount>());

}  // namespace trevlo::test
