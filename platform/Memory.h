#pragma once
// Large buffers are sized from outside input (a picture's header). Before one
// is made, its size is checked against the memory this machine can still give,
// so that a picture too large for it is refused instead of the process being
// killed while it fills the pages.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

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

// Zero-initialised or uninitialised byte storage of a checked size; raises
// EOutOfResources ("Out of system resources") when it cannot be had.
std::unique_ptr<std::uint8_t[]> AllocateBytes(std::uint64_t Bytes);

// Width x Height x BytesEach without overflow; raises EOutOfResources when
// the product does not fit in 64 bits.
std::uint64_t CheckedArea(std::uint64_t Width, std::uint64_t Height, std::uint64_t BytesEach);
