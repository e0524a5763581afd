#pragma once
// A 24-bit raster: blue, green, red per pixel, rows padded to four bytes and
// stored bottom-up. Changing one dimension keeps the overlap of the old
// content in the top-left corner and fills the new area with white.
#include <cstdint>
#include <memory>
#include <utility>

#include "platform/Memory.h"

class TBitmap24 {
 public:
  TBitmap24() = default;
  TBitmap24(const TBitmap24&) = delete;
  TBitmap24& operator=(const TBitmap24&) = delete;
  // A raster moved from is left empty, its size 0 by 0 like its storage.
  TBitmap24(TBitmap24&& Other) noexcept { *this = std::move(Other); }
  TBitmap24& operator=(TBitmap24&& Other) noexcept {
    FWidth = std::exchange(Other.FWidth, 0);
    FHeight = std::exchange(Other.FHeight, 0);
    FStorage = std::move(Other.FStorage);
    return *this;
  }

  std::int32_t Width() const { return FWidth; }
  std::int32_t Height() const { return FHeight; }
  std::uint32_t RowStrideBytes() const { return StrideFor(FWidth); }

  // Raise EOutOfResources and leave the raster as it was when the new
  // storage cannot be had.
  void SetWidth(std::int32_t NewWidth);
  void SetHeight(std::int32_t NewHeight);

  // Both dimensions at once for a raster whose every byte the caller writes
  // before it reads one: the storage is neither filled nor copied, so that
  // its pages are first touched by the writing itself. Raises as above.
  void SetSizeForOverwrite(std::int32_t NewWidth, std::int32_t NewHeight);

  // Row Row counted from the top; no bounds check, as the row table relies on.
  std::uint8_t* ScanLine(std::int32_t Row);
  const std::uint8_t* ScanLine(std::int32_t Row) const;

  static std::uint32_t StrideFor(std::int32_t Width) {
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(Width) * 24 + 31) / 32 * 4);
  }

 private:
  void Resize(std::int32_t NewWidth, std::int32_t NewHeight, bool Fill = true);

  std::int32_t FWidth = 0;
  std::int32_t FHeight = 0;
  TByteBlock FStorage;  // bottom-up rows
};

// A read-only view of a raster through its row table, as the decoder reads it.
struct TRasterView {
  const std::uint8_t* const* Rows = nullptr;  // entry r: start of row r from the top
  std::int32_t Width = 0;
  std::int32_t Height = 0;
};
