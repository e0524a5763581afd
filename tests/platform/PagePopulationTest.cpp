// Populating a block's pages on another thread while its writer fills it
// leaves every byte the writer wrote, in either order, and a population
// given up early leaves the block whole. A block's pages faulted in at once
// are resident after, and whatever shares them is left as it was.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/Memory.h"
#include "platform/PagePopulation.h"

namespace {

constexpr std::size_t Bytes = (std::size_t{24} << 20) + 12345;  // not whole huge pages
constexpr std::size_t RowBytes = 6144;

std::uint8_t Pattern(std::size_t At) { return static_cast<std::uint8_t>(At * 2654435761u >> 13); }

void WriteRow(std::uint8_t* Block, std::size_t Row) {
  const std::size_t First = Row * RowBytes, End = std::min(Bytes, First + RowBytes);
  for (std::size_t At = First; At < End; ++At) Block[At] = Pattern(At);
}

void ExpectPattern(const std::uint8_t* Block) {
  for (std::size_t At = 0; At < Bytes; ++At) ASSERT_EQ(Block[At], Pattern(At)) << "byte " << At;
}

constexpr std::size_t Rows = (Bytes + RowBytes - 1) / RowBytes;

TEST(PagePopulation, KeepsWhatTheWriterWritesFromTheEndDown) {
  const TByteBlock Block = AllocateBytes(Bytes);
  {
    const TPagePopulation Population(Block.get(), Bytes, TPagePopulation::TOrder::Downward);
    for (std::size_t Row = Rows; Row-- > 0;) WriteRow(Block.get(), Row);
  }
  ExpectPattern(Block.get());
}

TEST(PagePopulation, KeepsWhatTheWriterWritesFromTheStartUp) {
  const TByteBlock Block = AllocateBytes(Bytes);
  {
    const TPagePopulation Population(Block.get(), Bytes, TPagePopulation::TOrder::Upward);
    for (std::size_t Row = 0; Row < Rows; ++Row) WriteRow(Block.get(), Row);
  }
  ExpectPattern(Block.get());
}

// The writer fills the block before and after a population that is given up
// at once, moved and replaced.
TEST(PagePopulation, GivenUpMovedOrReplacedItLeavesTheBlockWhole) {
  const TByteBlock Block = AllocateBytes(Bytes);
  for (std::size_t Row = 0; Row < Rows / 2; ++Row) WriteRow(Block.get(), Row);
  {
    TPagePopulation First(Block.get(), Bytes, TPagePopulation::TOrder::Upward);
    TPagePopulation Moved = std::move(First);
    Moved = TPagePopulation(Block.get(), Bytes, TPagePopulation::TOrder::Downward);
    Moved = {};
  }
  for (std::size_t Row = Rows / 2; Row < Rows; ++Row) WriteRow(Block.get(), Row);
  ExpectPattern(Block.get());
}

// A block in the middle of pages that hold other bytes, its ends off the
// page boundaries, and a fresh mapping whose pages no one has touched.
TEST(PagePopulation, FaultsABlockInAtOnceAndLeavesWhatSharesItsPages) {
  std::vector<std::uint8_t> Around(1 << 20);
  for (std::size_t At = 0; At < Around.size(); ++At) Around[At] = Pattern(At);
  PopulateForWriting(Around.data() + 4097, 300000);
  for (std::size_t At = 0; At < Around.size(); ++At) ASSERT_EQ(Around[At], Pattern(At)) << "byte " << At;

  const auto Page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  constexpr std::size_t Pages = 64;
  void* const Fresh = ::mmap(nullptr, Pages * Page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(Fresh, MAP_FAILED);
  void* const Probe = ::mmap(nullptr, Page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  ASSERT_NE(Probe, MAP_FAILED);
  const bool KernelPopulates = ::madvise(Probe, Page, MADV_POPULATE_WRITE) == 0;
  ::munmap(Probe, Page);
  if (!KernelPopulates) {
    ::munmap(Fresh, Pages * Page);
    GTEST_SKIP() << "this kernel has no request to fault pages in";
  }
  PopulateForWriting(static_cast<std::uint8_t*>(Fresh) + 10, (Pages - 1) * Page);
  std::vector<unsigned char> Resident(Pages);
  ASSERT_EQ(::mincore(Fresh, Pages * Page, Resident.data()), 0);
  for (std::size_t Each = 0; Each < Pages; ++Each) EXPECT_TRUE(Resident[Each] & 1) << "page " << Each;
  ::munmap(Fresh, Pages * Page);
}

// What MakePopulated makes is value-initialised, over-aligned or not.
TEST(PagePopulation, MakesAClearedObjectInItsOwnAlignment) {
  struct alignas(64) TAligned {
    std::uint8_t Bytes[200000];
  };
  struct TPlain {
    std::uint32_t Words[50000];
  };
  const auto Aligned = MakePopulated<TAligned>();
  const auto Plain = MakePopulated<TPlain>();
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(Aligned.get()) % 64, 0u);
  for (const std::uint8_t Byte : Aligned->Bytes) ASSERT_EQ(Byte, 0);
  for (const std::uint32_t Word : Plain->Words) ASSERT_EQ(Word, 0u);
}

}  // namespace
