// Populating a block's pages on another thread while its writer fills it
// leaves every byte the writer wrote, in either order, and a population
// given up early leaves the block whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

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

}  // namespace
