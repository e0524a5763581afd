#include "picture/PngRowStore.h"

#include <algorithm>
#include <cstring>

#include "platform/Memory.h"

namespace {

// Large enough that a block costs one allocation per few hundred rows of a
// typical picture, small enough that a forged size wastes little.
constexpr std::size_t BlockBytes = 1 << 20;

std::uint32_t RowsPerBlockFor(std::size_t RowBytes, std::uint32_t RowCount, TRowLayout Layout) {
  if (Layout != TRowLayout::Blocks) return std::max<std::uint32_t>(1, RowCount);
  return static_cast<std::uint32_t>(std::max<std::size_t>(1, BlockBytes / std::max<std::size_t>(1, RowBytes)));
}

}  // namespace

TRowStore::TRowStore(std::size_t RowBytes, std::uint32_t RowCount, TRowLayout Layout)
    : FRowBytes(RowBytes),
      FRowCount(RowCount),
      FLayout(Layout),
      FRowsPerBlock(RowsPerBlockFor(RowBytes, RowCount, Layout)) {}

std::uint8_t* TRowStore::AppendRow() {
  if (FLayout == TRowLayout::Raster) return AppendRasterRow();
  const std::uint32_t InBlock = FRows % FRowsPerBlock;
  if (InBlock == 0) {
    const std::uint32_t BlockRows = std::min(FRowsPerBlock, FRowCount - FRows);
    FBlocks.push_back(AllocateBytes(std::uint64_t(BlockRows) * FRowBytes));
  }
  ++FRows;
  return FBlocks.back().get() + std::size_t(InBlock) * FRowBytes;
}

// The raster is had at the first row, its pages faulted in ahead of the
// rows, which fill it from its end down, as it keeps its rows bottom-up; and
// each row's padding is made white as a raster sized for drawing would have
// it.
std::uint8_t* TRowStore::AppendRasterRow() {
  if (FRaster.Height() == 0) {
    FRaster.SetSizeForOverwrite(static_cast<std::int32_t>(FRowBytes / 3), static_cast<std::int32_t>(FRowCount));
    FRasterPages = TPagePopulation(FRaster.ScanLine(FRaster.Height() - 1),
                                   std::size_t(FRaster.Height()) * FRaster.RowStrideBytes(),
                                   TPagePopulation::TOrder::Downward);
  }
  std::uint8_t* Row = FRaster.ScanLine(static_cast<std::int32_t>(FRows++));
  std::memset(Row + FRowBytes, 0xFF, FRaster.RowStrideBytes() - FRowBytes);
  return Row;
}

TBitmap24 TRowStore::TakeRaster() {
  FRasterPages = {};
  FRows = 0;
  return std::move(FRaster);
}
