#include "platform/Memory.h"

#include <sys/mman.h>

#include <cstdint>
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

// Large rasters are filled whole right after they are made. Huge pages spare
// the kernel a page fault for every 4 KiB, which on a virtual machine costs
// more than the filling itself. Only whole huge pages inside the block are
// advised; the advice is a hint, and its failure changes nothing.
void AdviseHugePages(void* Start, std::uint64_t Bytes) {
  constexpr std::uintptr_t HugePage = std::uintptr_t{2} << 20;
  const auto Begin = reinterpret_cast<std::uintptr_t>(Start);
  const std::uintptr_t First = (Begin + HugePage - 1) & ~(HugePage - 1);
  const std::uintptr_t Last = (Begin + Bytes) & ~(HugePage - 1);
  if (Last > First) ::madvise(reinterpret_cast<void*>(First), Last - First, MADV_HUGEPAGE);
}

}  // namespace

bool MemoryAvailableFor(std::uint64_t Bytes) {
  return Bytes <= AlwaysGranted || Bytes < AvailableBytes();
}

std::unique_ptr<std::uint8_t[]> AllocateBytes(std::uint64_t Bytes) {
  if (!MemoryAvailableFor(Bytes) || Bytes > SIZE_MAX) Fail(TMessage::OutOfSystemResources);
  auto* Storage = new (std::nothrow) std::uint8_t[Bytes ? Bytes : 1];
  if (!Storage) Fail(TMessage::OutOfSystemResources);
  AdviseHugePages(Storage, Bytes);
  return std::unique_ptr<std::uint8_t[]>(Storage);
}

std::uint64_t CheckedArea(std::uint64_t Width, std::uint64_t Height, std::uint64_t BytesEach) {
  std::uint64_t Area = 0;
  if (__builtin_mul_overflow(Width, Height, &Area) ||
      __builtin_mul_overflow(Area, BytesEach, &Area))
    Fail(TMessage::OutOfSystemResources);
  return Area;
}
