#include "platform/Memory.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <new>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Exceptions.h"
#include "platform/FileHandle.h"

namespace {

constexpr std::uint64_t AlwaysGranted = 16ull << 20;

// A small file's text (these files hold a few lines), empty for one that
// cannot be read. Read with the system's calls: the first file stream of a
// process costs half a millisecond of setting up, more than all the reading.
std::string SmallFileText(const std::string& Path) {
  constexpr std::size_t MostBytes = 64 * 1024;
  std::string Text;
  const TFileHandle File(::open(Path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!File.IsOpen()) return Text;
  char Piece[4096];
  while (Text.size() < MostBytes) {
    const ssize_t Got = ::read(File.Get(), Piece, sizeof Piece);
    if (Got < 0 && errno == EINTR) continue;
    if (Got <= 0) break;
    Text.append(Piece, static_cast<std::size_t>(Got));
  }
  return Text;
}

// The whole number at the start of Text, after any blanks; none for a word
// such as "max".
std::optional<std::uint64_t> LeadingNumber(std::string_view Text) {
  const std::size_t Start = Text.find_first_not_of(" \t");
  if (Start == std::string_view::npos) return std::nullopt;
  std::uint64_t Value = 0;
  const auto [End, Error] = std::from_chars(Text.data() + Start, Text.data() + Text.size(), Value);
  if (Error != std::errc{}) return std::nullopt;
  return Value;
}

// Each line of Text, without its line end.
template <class TEach>
void ForEachLine(std::string_view Text, TEach Each) {
  while (!Text.empty()) {
    const std::size_t End = Text.find('\n');
    Each(Text.substr(0, End));
    if (End == std::string_view::npos) return;
    Text.remove_prefix(End + 1);
  }
}

std::uint64_t MachineAvailableBytes(const std::string& MemInfoFile) {
  constexpr std::string_view Key = "MemAvailable:";
  std::optional<std::uint64_t> KiB;
  ForEachLine(SmallFileText(MemInfoFile), [&](std::string_view Line) {
    if (!KiB && Line.substr(0, Key.size()) == Key) KiB = LeadingNumber(Line.substr(Key.size()));
  });
  return KiB ? *KiB * 1024 : UINT64_MAX;  // no figure to go by: let the allocator decide
}

// A number alone in a file; none for a missing file or a word such as "max".
std::optional<std::uint64_t> NumberIn(const std::string& File) { return LeadingNumber(SmallFileText(File)); }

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
  std::uint64_t Room = UINT64_MAX;
  ForEachLine(SmallFileText(Files.Cgroups), [&](std::string_view Line) {
    const std::size_t First = Line.find(':');
    const std::size_t Second = First == std::string_view::npos ? First : Line.find(':', First + 1);
    if (Second == std::string_view::npos) return;
    const std::string Controllers = "," + std::string(Line.substr(First + 1, Second - First - 1)) + ",";
    std::string Path(Line.substr(Second + 1));
    if (!Path.empty() && Path.back() == '/') Path.pop_back();
    if (Line.substr(0, First) == "0" && Controllers == ",,") {
      Room = std::min(Room, RoomUnderLimits(Files.CgroupRoot + Path, Files.CgroupRoot,
                                            "memory.max", "memory.current"));
    } else if (Controllers.find(",memory,") != std::string::npos) {
      const std::string Top = Files.CgroupRoot + "/memory";
      Room = std::min(Room, RoomUnderLimits(Top + Path, Top, "memory.limit_in_bytes",
                                            "memory.usage_in_bytes"));
    }
  });
  return Room;
}

}  // namespace

std::uint64_t AvailableMemoryBytes(const TMemoryFiles& Files) {
  return std::min(MachineAvailableBytes(Files.MemInfo), CgroupRoomBytes(Files));
}

bool MemoryAvailableFor(std::uint64_t Bytes) {
  return Bytes <= AlwaysGranted || Bytes < AvailableMemoryBytes();
}

namespace {

constexpr std::size_t HugePage = std::size_t{2} << 20;

std::size_t WholeHugePages(std::size_t Bytes) { return (Bytes + HugePage - 1) & ~(HugePage - 1); }

// Freed blocks of whole huge pages, kept for the next block of the same
// size: a window or a script that decodes picture after picture would
// otherwise have the kernel clear fresh pages for each one.
class TFreedBlocks {
 public:
  void* Take(std::size_t Whole) {
    const std::lock_guard Hold(FLock);
    const auto Found = std::find_if(FBlocks.begin(), FBlocks.end(), [&](const TBlock& Each) { return Each.Bytes == Whole; });
    if (Found == FBlocks.end()) return nullptr;
    void* Block = Found->Start;
    FKeptBytes -= Whole;
    FBlocks.erase(Found);
    return Block;
  }
  // Every kept block back to the system.
  void Release() {
    const std::lock_guard Hold(FLock);
    for (const TBlock& Each : FBlocks) ::operator delete(Each.Start, std::align_val_t{HugePage});
    FBlocks.clear();
    FKeptBytes = 0;
  }
  // Whether the block is kept; it is not once Limit bytes are.
  bool Keep(void* Block, std::size_t Whole) {
    const std::lock_guard Hold(FLock);
    if (FKeptBytes + Whole > Limit) return false;
    FBlocks.push_back({Block, Whole});
    FKeptBytes += Whole;
    return true;
  }

 private:
  static constexpr std::size_t Limit = std::size_t{64} << 20;
  struct TBlock {
    void* Start;
    std::size_t Bytes;
  };
  std::mutex FLock;
  std::vector<TBlock> FBlocks;
  std::size_t FKeptBytes = 0;
};

// Never destroyed: a large block held by a global object may be released at
// exit after every function's own statics are gone.
TFreedBlocks& FreedBlocks() {
  static TFreedBlocks& Blocks = *new TFreedBlocks;
  return Blocks;
}

// Blocks below half a huge page share huge pages: the kernel clears a fresh
// huge page at its first touch, here most of a millisecond, and a run's first
// buffers (the samples, the file's, the inflate's: 953 KiB) each had one of
// their own. Each block takes whole pieces of 64 KiB from the huge page in
// use; freed ones serve later blocks, neighbours in one page joined, so that
// a pass's buffers find room where the load's were before a fresh page is
// had; the pages are kept for the program's life, a few of them at most.
class TSharedPages {
 public:
  static constexpr std::size_t Piece = 64 * 1024;

  // Null where the pages allowed are used up.
  void* Take(std::size_t Bytes) {
    const std::size_t Size = (Bytes + Piece - 1) & ~(Piece - 1);
    const std::lock_guard Hold(FLock);
    if (void* Freed = TakeFreed(Size)) return Freed;
    if (FUsed + Size > HugePage) {
      if (FPages.size() == MostPages) return nullptr;
      FPages.reserve(MostPages);
      auto* Page = static_cast<std::uint8_t*>(::operator new(HugePage, std::align_val_t{HugePage}));
      FPages.push_back(Page);
      ::madvise(Page, HugePage, MADV_HUGEPAGE);  // a hint: its failure changes nothing
      FUsed = 0;
    }
    void* Block = FPages.back() + FUsed;
    FUsed += Size;
    return Block;
  }

  // Whether Block came from these pages; it is then kept for later blocks,
  // or, where there is no room to note it, left unused.
  bool Give(void* Block, std::size_t Bytes) noexcept {
    const std::size_t Size = (Bytes + Piece - 1) & ~(Piece - 1);
    auto* At = static_cast<std::uint8_t*>(Block);
    const std::lock_guard Hold(FLock);
    if (std::none_of(FPages.begin(), FPages.end(), [&](const std::uint8_t* Page) { return At >= Page && At < Page + HugePage; }))
      return false;
    TBlock Freed{At, Size};
    // Joined with a free neighbour before and one after it in the same page.
    for (auto Each = FFree.begin(); Each != FFree.end();) {
      const bool Before = Each->Start + Each->Bytes == Freed.Start && SamePage(Each->Start, Freed.Start);
      const bool After = Freed.Start + Freed.Bytes == Each->Start && SamePage(Freed.Start, Each->Start);
      if (!Before && !After) {
        ++Each;
        continue;
      }
      Freed = {Before ? Each->Start : Freed.Start, Freed.Bytes + Each->Bytes};
      Each = FFree.erase(Each);
    }
    try {
      FFree.push_back(Freed);
    } catch (const std::bad_alloc&) {
    }
    return true;
  }

 private:
  static constexpr std::size_t MostPages = 8;
  struct TBlock {
    std::uint8_t* Start;
    std::size_t Bytes;
  };

  static bool SamePage(const std::uint8_t* First, const std::uint8_t* Second) {
    return reinterpret_cast<std::uintptr_t>(First) / HugePage == reinterpret_cast<std::uintptr_t>(Second) / HugePage;
  }

  // A freed block of Size bytes: one of just that size, else the start of
  // the first larger one, the rest of which stays free.
  void* TakeFreed(std::size_t Size) {
    auto Found = std::find_if(FFree.begin(), FFree.end(), [&](const TBlock& Each) { return Each.Bytes == Size; });
    if (Found == FFree.end())
      Found = std::find_if(FFree.begin(), FFree.end(), [&](const TBlock& Each) { return Each.Bytes > Size; });
    if (Found == FFree.end()) return nullptr;
    std::uint8_t* const Block = Found->Start;
    if (Found->Bytes == Size) {
      FFree.erase(Found);
    } else {
      Found->Start += Size;
      Found->Bytes -= Size;
    }
    return Block;
  }

  std::mutex FLock;
  std::vector<std::uint8_t*> FPages;
  std::size_t FUsed = HugePage;  // of the last page
  std::vector<TBlock> FFree;
};

TSharedPages& SharedPages() {
  static TSharedPages& Pages = *new TSharedPages;
  return Pages;
}

}  // namespace

void* AllocateLarge(std::size_t Bytes) {
  if (Bytes < LargeBlockBytes) return ::operator new(Bytes);
  if (Bytes < SharedBlockBytes)
    if (void* Shared = SharedPages().Take(Bytes)) return Shared;
  if (Bytes > SIZE_MAX - HugePage) throw std::bad_alloc();
  const std::size_t Whole = WholeHugePages(Bytes);
  if (void* Kept = FreedBlocks().Take(Whole)) return Kept;
  void* Block = ::operator new(Whole, std::align_val_t{HugePage});
  // A hint: its failure changes nothing.
  ::madvise(Block, Whole, MADV_HUGEPAGE);
  return Block;
}

void ReleaseKeptBlocks() { FreedBlocks().Release(); }

void ReleaseLarge(void* Block, std::size_t Bytes) noexcept {
  if (Bytes < LargeBlockBytes) return ::operator delete(Block);
  try {
    if (Bytes < SharedBlockBytes && SharedPages().Give(Block, Bytes)) return;
    if (FreedBlocks().Keep(Block, WholeHugePages(Bytes))) return;
  } catch (...) {
    // No room to note it: it goes back to the system.
  }
  ::operator delete(Block, std::align_val_t{HugePage});
}

TByteBlock AllocateBytes(std::uint64_t Bytes) {
  if (!MemoryAvailableFor(Bytes) || Bytes > SIZE_MAX) Fail(TMessage::OutOfSystemResources);
  const std::size_t Size = std::max<std::size_t>(1, static_cast<std::size_t>(Bytes));
  try {
    return TByteBlock(static_cast<std::uint8_t*>(AllocateLarge(Size)), TLargeRelease{Size});
  } catch (const std::bad_alloc&) {
    Fail(TMessage::OutOfSystemResources);
  }
}

std::uint64_t CheckedArea(std::uint64_t Width, std::uint64_t Height, std::uint64_t BytesEach) {
  std::uint64_t Area = 0;
  if (__builtin_mul_overflow(Width, Height, &Area) ||
      __builtin_mul_overflow(Area, BytesEach, &Area))
    Fail(TMessage::OutOfSystemResources);
  return Area;
}
