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
#include "platform/RasterWatcher.h"
#include "platform/RowTable.h"

enum class TRowLayout {
  Blocks,    // a block at a time as the rows arrive
  OnePiece,  // room for every row at the first, for data known to fill it
  Raster,    // as OnePiece, laid out as a 24-bit raster of 3-byte pixels
};

// A raster's watcher, told of the rows of a store in the raster layout as
// they are stored (each row before the one appended being final), and told
// to forget them when the raster goes, unless it was handed on.
class TRasterWatching {
 public:
  TRasterWatching() = default;
  explicit TRasterWatching(TRasterWatcher* Watcher) : FWatcher(Watcher) {}
  TRasterWatching(TRasterWatching&& Other) noexcept { *this = std::move(Other); }
  TRasterWatching& operator=(TRasterWatching&& Other) noexcept;
  ~TRasterWatching() { Forget(); }

  void Begin(const TRasterView& Rows);
  void Arrived(std::uint32_t Rows) {
    if (FBegun) FWatcher->Arrived(static_cast<std::int32_t>(Rows));
  }
  // The raster goes on whole: every row is final, and nothing more is told.
  void HandOn(std::uint32_t Rows);

 private:
  void Forget();

  TRasterWatcher* FWatcher = nullptr;
  bool FBegun = false;
};

class TRowStore {
 public:
  // Watcher, where given, watches the raster of the raster layout.
  TRowStore(std::size_t RowBytes, std::uint32_t RowCount, TRowLayout Layout, TRasterWatcher* Watcher = nullptr);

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
  TRowTable FRasterRows;
  TRasterWatching FWatching;     // gone before the raster is
  TPagePopulation FRasterPages;  // gone before the raster is
};
