#pragma once
// Rows of equal length kept in blocks that are allocated as the rows arrive,
// so that the memory held grows with the image data actually decoded, not
// with the size that a header claims.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Bitmap24.h"
#include "platform/Memory.h"
#include "platform/PagePopulation.h"

enum class TRowLayout {
  Blocks,    // a block at a time as the rows arrive
  OnePiece,  // room for every row at the first, for data known to fill it
  Raster,    // as OnePiece, laid out as a 24-bit raster of 3-byte pixels
};

class TRowStore {
 public:
  TRowStore(std::size_t RowBytes, std::uint32_t RowCount, TRowLayout Layout);

  // The storage for the next row; raises EOutOfResources when a new block
  // cannot be had. Only RowCount rows may be appended.
  std::uint8_t* AppendRow();

  const std::uint8_t* Row(std::uint32_t Index) const {
    if (FLayout == TRowLayout::Raster) return FRaster.ScanLine(static_cast<std::int32_t>(Index));
    return FBlocks[Index / FRowsPerBlock].get() + std::size_t(Index % FRowsPerBlock) * FRowBytes;
  }
  std::uint32_t Rows() const { return FRows; }
  // Starts again from the first row, keeping the blocks.
  void Rewind() { FRows = 0; }

  bool StoresRaster() const { return FLayout == TRowLayout::Raster; }
  // Whether every row is stored in a raster's own layout, the padding of
  // each row white, so that the raster can be handed over as it is.
  bool HoldsWholeRaster() const { return StoresRaster() && FRows == FRowCount; }
  // Gives away that raster, leaving the store empty.
  TBitmap24 TakeRaster();

 private:
  std::uint8_t* AppendRasterRow();

  std::size_t FRowBytes;
  std::uint32_t FRowCount;
  TRowLayout FLayout;
  std::uint32_t FRowsPerBlock;
  std::uint32_t FRows = 0;
  std::vector<TByteBlock> FBlocks;
  TBitmap24 FRaster;
  TPagePopulation FRasterPages;  // gone before the raster is
};
