#include "platform/Memory.h"

#include <fstream>
#include <new>
#include <string>

#include "platform/Exceptions.h"

namespace {

constexpr std::uint64_t AlwaysGranted = 16ull << 20;

std::uint64_t AvailableBytes() {
  std::ifstream MemInfo("/proc/meminfo");
  std::string Key;
  std::uint64_t KiB = 0;
  std::string Unit;
  while (MemInfo >> Key >> KiB >> Unit)
    if (Key == "MemAvailable:") return KiB * 1024;
  return UINT64_MAX;  // no figure to go by: let the allocator decide
}

}  // namespace

bool MemoryAvailableFor(std::uint64_t Bytes) {
  return Bytes <= AlwaysGranted || Bytes < AvailableBytes();
}

std::unique_ptr<std::uint8_t[]> AllocateBytes(std::uint64_t Bytes) {
  if (!MemoryAvailableFor(Bytes) || Bytes > SIZE_MAX) Fail(TMessage::OutOfSystemResources);
  auto* Storage = new (std::nothrow) std::uint8_t[Bytes ? Bytes : 1];
  if (!Storage) Fail(TMessage::OutOfSystemResources);
  return std::unique_ptr<std::uint8_t[]>(Storage);
}

std::uint64_t CheckedArea(std::uint64_t Width, std::uint64_t Height, std::uint64_t BytesEach) {
  std::uint64_t Area = 0;
  if (__builtin_mul_overflow(Width, Height, &Area) ||
      __builtin_mul_overflow(Area, BytesEach, &Area))
    Fail(TMessage::OutOfSystemResources);
  return Area;
}
