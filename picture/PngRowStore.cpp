#include "picture/PngRowStore.h"

#include <algorithm>

#include "platform/Memory.h"

namespace {

// Large enough that a block costs one allocation per few hundred rows of a
// typical picture, small enough that a forged size wastes little.
constexpr std::size_t BlockBytes = 1 << 20;

}  // namespace

TRowStore::TRowStore(std::size_t RowBytes, std::uint32_t RowCount, bool InOnePiece)
    : FRowBytes(RowBytes),
      FRowCount(RowCount),
      FRowsPerBlock(InOnePiece ? std::max<std::uint32_t>(1, RowCount)
                               : static_cast<std::uint32_t>(std::max<std::size_t>(
                                     1, BlockBytes / std::max<std::size_t>(1, RowBytes)))) {}

std::uint8_t* TRowStore::AppendRow() {
  const std::uint32_t InBlock = FRows % FRowsPerBlock;
  if (InBlock == 0) {
    const std::uint32_t BlockRows = std::min(FRowsPerBlock, FRowCount - FRows);
    FBlocks.push_back(AllocateBytes(std::uint64_t(BlockRows) * FRowBytes));
  }
  ++FRows;
  return FBlocks.back().get() + std::size_t(InBlock) * FRowBytes;
}
