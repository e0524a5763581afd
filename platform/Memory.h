#pragma once
// Large buffers are sized from outside input (a picture's header). Before one
// is made, its size is checked against the memory this machine can still give,
// so that a picture too large for it is refused instead of the process being
// killed while it fills the pages.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Where the memory figures are read from; tests point them at files of their own.
struct TMemoryFiles {
  std::string MemInfo = "/proc/meminfo";
  std::string Cgroups = "/proc/self/cgroup";
  std::string CgroupRoot = "/sys/fs/cgroup";
};

// What more can be had: the machine's available memory, or less where the
// process's control group (version 2, or version 1's memory controller) or
// one above it has a limit: its limit less what it already uses. UINT64_MAX
// when there is no figure to go by.
std::uint64_t AvailableMemoryBytes(const TMemoryFiles& Files = {});

// True when Bytes more can be had. Sizes below a few megabytes always pass.
bool MemoryAvailableFor(std::uint64_t Bytes);

// Storage of Bytes bytes; raises std::bad_alloc when it cannot be had. A
// block of SharedBlockBytes or more is aligned to a huge page and its size
// rounded up to whole ones, so that the kernel can back it with huge pages:
// on a virtual machine its fault for each 4 KiB page of a fresh block costs
// some 12 us, ten times what writing the page does, and one fault for a huge
// page costs about as much. Blocks from LargeBlockBytes up to that share
// huge pages, as many as fit in one.
constexpr std::size_t LargeBlockBytes = 256 * 1024;
constexpr std::size_t SharedBlockBytes = 1024 * 1024;
void* AllocateLarge(std::size_t Bytes);
void ReleaseLarge(void* Block, std::size_t Bytes) noexcept;
// Returns the freed blocks kept for later ones of the same size: for a
// step whose blocks are of other sizes than those before it.
void ReleaseKeptBlocks();

// The allocator of the buffers that large pictures and sounds fill.
template <class T>
struct TLargeAllocator {
  using value_type = T;
  TLargeAllocator() = default;
  template <class U>
  TLargeAllocator(const TLargeAllocator<U>&) {}
  T* allocate(std::size_t Count) { return static_cast<T*>(AllocateLarge(Count * sizeof(T))); }
  void deallocate(T* Block, std::size_t Count) noexcept { ReleaseLarge(Block, Count * sizeof(T)); }
  template <class U>
  bool operator==(const TLargeAllocator<U>&) const { return true; }
};

template <class T>
using TLargeVector = std::vector<T, TLargeAllocator<T>>;
using TLargeByteVector = TLargeVector<std::uint8_t>;

struct TLargeRelease {
  std::size_t Bytes = 0;
  void operator()(std::uint8_t* Block) const noexcept { ReleaseLarge(Block, Bytes); }
};
using TByteBlock = std::unique_ptr<std::uint8_t[], TLargeRelease>;

// Uninitialised byte storage of a checked size, from AllocateLarge; raises
// EOutOfResources ("Out of system resources") when it cannot be had.
TByteBlock AllocateBytes(std::uint64_t Bytes);

// Width x Height x BytesEach without overflow; raises EOutOfResources when
// the product does not fit in 64 bits.
std::uint64_t CheckedArea(std::uint64_t Width, std::uint64_t Height, std::uint64_t BytesEach);
