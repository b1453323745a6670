// Memory of its own from the system for a large list's keys and a sort's
// work, given back whole when freed: the allocator would keep what a worker
// thread's arena had.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <new>
#include <vector>

namespace trevlo {

template <typename T>
struct CMappedAllocator {
  using value_type = T;
  CMappedAllocator() = default;
  template <typename U>
  CMappedAllocator(const CMappedAllocator<U>&) {}
  T* allocate(size_t n) {
    void* memory = ::mmap(nullptr, n * sizeof(T), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) throw std::bad_alloc();
    return static_cast<T*>(memory);
  }
  void deallocate(T* memory, size_t n) { ::munmap(memory, n * sizeof(T)); }
  template <typename U>
  bool operator==(const CMappedAllocator<U>&) const { return true; }
};

template <typename T>
using MappedVector = std::vector<T, CMappedAllocator<T>>;

}  // namespace trevlo
