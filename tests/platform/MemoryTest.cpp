// The memory that can still be had: the machine's figure, or less under the
// limits of the process's control group and the groups above it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/Memory.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr std::uint64_t MiB = 1 << 20;

struct TMemoryCase {
  const char* Name;
  const char* Cgroups;                                          // /proc/self/cgroup
  std::vector<std::pair<const char*, const char*>> GroupFiles;  // under the cgroup root
  std::uint64_t Available;
};

void PrintTo(const TMemoryCase& Case, std::ostream* Out) { *Out << Case.Name; }

class AvailableMemory : public TTempFolderTest, public testing::WithParamInterface<TMemoryCase> {};

// The machine has 8000 MiB available throughout.
TEST_P(AvailableMemory, IsTheLeastRoomUnderAnyLimit) {
  std::ofstream(Folder / "meminfo") << "MemTotal:       16384000 kB\n"
                                    << "MemAvailable:    8192000 kB\n";
  std::ofstream(Folder / "cgroup") << GetParam().Cgroups;
  for (const auto& [Name, Text] : GetParam().GroupFiles) {
    fs::create_directories((Folder / "fs" / Name).parent_path());
    std::ofstream(Folder / "fs" / Name) << Text;
  }
  const TMemoryFiles Files{(Folder / "meminfo").string(), (Folder / "cgroup").string(),
                           (Folder / "fs").string()};
  EXPECT_EQ(AvailableMemoryBytes(Files), GetParam().Available);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AvailableMemory,
    testing::Values(
        TMemoryCase{"NoGroups", "", {}, 8000 * MiB},
        TMemoryCase{"Version2Limit",
                    "0::/user.slice/run.scope\n",
                    {{"user.slice/run.scope/memory.max", "1073741824\n"},
                     {"user.slice/run.scope/memory.current", "268435456\n"}},
                    768 * MiB},
        TMemoryCase{"Version2LimitOnTheSliceAbove",
                    "0::/user.slice/run.scope\n",
                    {{"user.slice/run.scope/memory.max", "max\n"},
                     {"user.slice/run.scope/memory.current", "104857600\n"},
                     {"user.slice/memory.max", "524288000\n"},
                     {"user.slice/memory.current", "209715200\n"}},
                    300 * MiB},
        TMemoryCase{"Version2NoLimit",
                    "0::/user.slice\n",
                    {{"user.slice/memory.max", "max\n"}, {"user.slice/memory.current", "4096\n"}},
                    8000 * MiB},
        TMemoryCase{"Version2UsedBeyondItsLimit",
                    "0::/box\n",
                    {{"box/memory.max", "104857600\n"}, {"box/memory.current", "209715200\n"}},
                    0},
        TMemoryCase{"ContainerRoot",
                    "0::/\n",
                    {{"memory.max", "2147483648\n"}, {"memory.current", "1073741824\n"}},
                    1024 * MiB},
        TMemoryCase{"Version1Memory",
                    "9:name=systemd:/\n4:memory:/box/job\n0::/\n",
                    {{"memory/box/job/memory.limit_in_bytes", "629145600\n"},
                     {"memory/box/job/memory.usage_in_bytes", "104857600\n"},
                     {"memory/memory.limit_in_bytes", "9223372036854771712\n"},
                     {"memory/memory.usage_in_bytes", "5368709120\n"}},
                    500 * MiB},
        TMemoryCase{"Version1SharedHierarchy",
                    "3:cpu,memory:/job\n",
                    {{"memory/job/memory.limit_in_bytes", "209715200\n"},
                     {"memory/job/memory.usage_in_bytes", "0\n"}},
                    200 * MiB}),
    [](const testing::TestParamInfo<TMemoryCase>& Info) { return Info.param.Name; });

// Large blocks start on a huge page and hold whole ones, so that the kernel
// can back them with huge pages; a freed one serves the next of its size,
// and small blocks are plain ones.
TEST(LargeBlocks, AreAlignedToHugePagesAndKeptForTheNextOfTheirSize) {
  constexpr std::uintptr_t HugePage = 2 * MiB;
  for (const std::size_t Bytes : {SharedBlockBytes, std::size_t{12587008}}) {
    SCOPED_TRACE(Bytes);
    void* First = AllocateLarge(Bytes);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(First) % HugePage, 0u);
    static_cast<volatile std::uint8_t*>(First)[Bytes - 1] = 1;
    ReleaseLarge(First, Bytes);
    void* Again = AllocateLarge(Bytes + 4096);
    EXPECT_EQ(Again, First);
    ReleaseLarge(Again, Bytes + 4096);
  }
  const TByteBlock Small = AllocateBytes(1000);
  Small[999] = 1;
  EXPECT_EQ(Small.get_deleter().Bytes, 1000u);
}

// The blocks below SharedBlockBytes that a run makes first (the samples, the
// file's buffer, the inflate's) share huge pages, two of them at least
// wherever the page in use stood, none across two, each apart from the
// others and whole; a freed one serves the next of its size.
TEST(LargeBlocks, BelowAHalfHugePageShareHugePages) {
  constexpr std::uintptr_t HugePage = 2 * MiB;
  const std::size_t Sizes[] = {441000, LargeBlockBytes, LargeBlockBytes};
  std::vector<TByteBlock> Blocks;
  for (const std::size_t Bytes : Sizes) {
    Blocks.push_back(AllocateBytes(Bytes));
    std::memset(Blocks.back().get(), static_cast<int>(Blocks.size()), Bytes);
  }
  const auto PageOf = [&](const TByteBlock& Block) { return reinterpret_cast<std::uintptr_t>(Block.get()) / HugePage; };
  const auto LastPageOf = [&](const TByteBlock& Block) {
    return (reinterpret_cast<std::uintptr_t>(Block.get()) + Block.get_deleter().Bytes - 1) / HugePage;
  };
  for (const TByteBlock& Block : Blocks) EXPECT_EQ(LastPageOf(Block), PageOf(Block));
  EXPECT_TRUE(PageOf(Blocks[0]) == PageOf(Blocks[1]) || PageOf(Blocks[1]) == PageOf(Blocks[2]));
  for (std::size_t At = 0; At < Blocks.size(); ++At)
    EXPECT_EQ(std::count(Blocks[At].get(), Blocks[At].get() + Sizes[At], static_cast<std::uint8_t>(At + 1)),
              static_cast<std::ptrdiff_t>(Sizes[At]));
  std::uint8_t* const Freed = Blocks[1].get();
  Blocks[1].reset();
  EXPECT_EQ(AllocateBytes(LargeBlockBytes).get(), Freed);
}

// A run's load frees its two buffers of a quarter of a megabyte, and its
// pass then asks for 441,000 bytes: the two freed neighbours serve it, so
// that the pass does not have the kernel clear a fresh huge page; freed in
// turn, it joins what was left of them.
TEST(LargeBlocks, FreedNeighboursJoinToServeALargerBlock) {
  constexpr std::size_t Quarter = LargeBlockBytes;
  std::vector<TByteBlock> Blocks;
  while (Blocks.size() < 40) {
    Blocks.push_back(AllocateBytes(Quarter));
    if (Blocks.size() >= 2 && Blocks[Blocks.size() - 2].get() + Quarter == Blocks.back().get()) break;
  }
  ASSERT_LT(Blocks.size(), 40u) << "no two neighbours";
  std::uint8_t* const First = Blocks[Blocks.size() - 2].get();
  Blocks[Blocks.size() - 1].reset();
  Blocks[Blocks.size() - 2].reset();
  TByteBlock Joined = AllocateBytes(441000);
  EXPECT_EQ(Joined.get(), First);
  std::memset(Joined.get(), 7, 441000);
  Joined.reset();
  const TByteBlock Both = AllocateBytes(2 * Quarter);
  EXPECT_EQ(Both.get(), First);
  std::memset(Both.get(), 8, 2 * Quarter);
}

}  // namespace
