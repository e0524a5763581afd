#include "platform/Memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <new>
#include <optional>
#include <string>

#include "platform/Exceptions.h"

namespace {

constexpr std::uint64_t AlwaysGranted = 16ull << 20;

std::uint64_t MachineAvailableBytes(const std::string& MemInfoFile) {
  std::ifstream MemInfo(MemInfoFile);
  std::string Key;
  std::uint64_t KiB = 0;
  std::string Unit;
  while (MemInfo >> Key >> KiB >> Unit)
    if (Key == "MemAvailable:") return KiB * 1024;
  return UINT64_MAX;  // no figure to go by: let the allocator decide
}

// A number alone in a file; none for a missing file or a word such as "max".
std::optional<std::uint64_t> NumberIn(const std::string& File) {
  std::ifstream Stream(File);
  std::uint64_t Value = 0;
  if (Stream >> Value) return Value;
  return std::nullopt;
}

// The least room left under the limits of Group and every group above it,
// up to Top: each limit less what its group uses.
std::uint64_t RoomUnderLimits(std::string Group, const std::string& Top, const char* LimitFile,
                              const char* UsageFile) {
  std::uint64_t Room = UINT64_MAX;
  while (true) {
    const auto Limit = NumberIn(Group + "/" + LimitFile);
    const auto Usage = NumberIn(Group + "/" + UsageFile);
    if (Limit && Usage) Room = std::min(Room, *Limit > *Usage ? *Limit - *Usage : 0);
    const std::size_t Parent = Group.find_last_of('/');
    if (Group.size() <= Top.size() || Parent == std::string::npos) return Room;
    Group.erase(Parent);
  }
}

// Lines of /proc/self/cgroup: "0::PATH" for version 2, "N:CONTROLLERS:PATH"
// for version 1, where the memory controller has a hierarchy of its own.
std::uint64_t CgroupRoomBytes(const TMemoryFiles& Files) {
  std::ifstream Cgroups(Files.Cgroups);
  std::uint64_t Room = UINT64_MAX;
  std::string Line;
  while (std::getline(Cgroups, Line)) {
    const std::size_t First = Line.find(':');
    const std::size_t Second = First == std::string::npos ? First : Line.find(':', First + 1);
    if (Second == std::string::npos) continue;
    const std::string Controllers = "," + Line.substr(First + 1, Second - First - 1) + ",";
    std::string Path = Line.substr(Second + 1);
    if (!Path.empty() && Path.back() == '/') Path.pop_back();
    if (Line.compare(0, First, "0") == 0 && Controllers == ",,") {
      Room = std::min(Room, RoomUnderLimits(Files.CgroupRoot + Path, Files.CgroupRoot,
                                            "memory.max", "memory.current"));
    } else if (Controllers.find(",memory,") != std::string::npos) {
      const std::string Top = Files.CgroupRoot + "/memory";
      Room = std::min(Room, RoomUnderLimits(Top + Path, Top, "memory.limit_in_bytes",
                                            "memory.usage_in_bytes"));
    }
  }
  return Room;
}

// Large rasters are filled whole right after they are made. Huge pages spare
// the kernel a page fault for every 4 KiB, which on a virtual machine costs
// more than the filling itself, and the pages are asked for all at once
// rather than one fault at a time. Only whole huge pages inside the block
// are advised; both requests are hints, and their failure changes nothing.
void PreparePages(void* Start, std::uint64_t Bytes) {
  constexpr std::uintptr_t HugePage = std::uintptr_t{2} << 20, Page = 4096;
  const auto Begin = reinterpret_cast<std::uintptr_t>(Start);
  const std::uintptr_t First = (Begin + HugePage - 1) & ~(HugePage - 1);
  const std::uintptr_t Last = (Begin + Bytes) & ~(HugePage - 1);
  if (Last > First) ::madvise(reinterpret_cast<void*>(First), Last - First, MADV_HUGEPAGE);
  const std::uintptr_t FirstPage = (Begin + Page - 1) & ~(Page - 1);
  const std::uintptr_t LastPage = (Begin + Bytes) & ~(Page - 1);
  if (LastPage > FirstPage) ::madvise(reinterpret_cast<void*>(FirstPage), LastPage - FirstPage, MADV_POPULATE_WRITE);
}

}  // namespace

std::uint64_t AvailableMemoryBytes(const TMemoryFiles& Files) {
  return std::min(MachineAvailableBytes(Files.MemInfo), CgroupRoomBytes(Files));
}

bool MemoryAvailableFor(std::uint64_t Bytes) {
  return Bytes <= AlwaysGranted || Bytes < AvailableMemoryBytes();
}

std::unique_ptr<std::uint8_t[]> AllocateBytes(std::uint64_t Bytes) {
  if (!MemoryAvailableFor(Bytes) || Bytes > SIZE_MAX) Fail(TMessage::OutOfSystemResources);
  auto* Storage = new (std::nothrow) std::uint8_t[Bytes ? Bytes : 1];
  if (!Storage) Fail(TMessage::OutOfSystemResources);
  PreparePages(Storage, Bytes);
  return std::unique_ptr<std::uint8_t[]>(Storage);
}

std::uint64_t CheckedArea(std::uint64_t Width, std::uint64_t Height, std::uint64_t BytesEach) {
  std::uint64_t Area = 0;
  if (__builtin_mul_overflow(Width, Height, &Area) ||
      __builtin_mul_overflow(Area, BytesEach, &Area))
    Fail(TMessage::OutOfSystemResources);
  return Area;
}
