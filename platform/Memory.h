#pragma once
// Large buffers are sized from outside input (a picture's header). Before one
// is made, its size is checked against the memory this machine can still give,
// so that a picture too large for it is refused instead of the process being
// killed while it fills the pages.
#include <cstddef>
#include <cstdint>
#include <memory>

// True when Bytes more can be had. Sizes below a few megabytes always pass.
bool MemoryAvailableFor(std::uint64_t Bytes);

// Zero-initialised or uninitialised byte storage of a checked size; raises
// EOutOfResources ("Out of system resources") when it cannot be had.
std::unique_ptr<std::uint8_t[]> AllocateBytes(std::uint64_t Bytes);

// Width x Height x BytesEach without overflow; raises EOutOfResources when
// the product does not fit in 64 bits.
std::uint64_t CheckedArea(std::uint64_t Width, std::uint64_t Height, std::uint64_t BytesEach);
