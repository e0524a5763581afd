/*
 * Allocates the raster's storage and finds rows in it. Every size change ends in Resize, which
 * completes the new block before it replaces the old one and the recorded size, so a failed
 * allocation there changes nothing.
 */
#include "platform/Bitmap24.h"

#include <algorithm>
#include <cstring>

#include "platform/Memory.h"

void TBitmap24::SetWidth(std::int32_t NewWidth) {
  if (NewWidth != FWidth) Resize(NewWidth, FHeight);
}

void TBitmap24::SetHeight(std::int32_t NewHeight) {
  if (NewHeight != FHeight) Resize(FWidth, NewHeight);
}

void TBitmap24::SetSizeForOverwrite(std::int32_t NewWidth, std::int32_t NewHeight) {
  // The old block is freed first, so the two never exist together. The size is cleared with it,
  // and a failed allocation then leaves an empty raster.
  FStorage.reset();
  FWidth = FHeight = 0;
  Resize(NewWidth, NewHeight, false);
}

void TBitmap24::Resize(std::int32_t NewWidth, std::int32_t NewHeight, bool Fill) {
  NewWidth = std::max(NewWidth, 0);
  NewHeight = std::max(NewHeight, 0);
  // While one dimension is 0 there are no pixels: only the size is recorded.
  TByteBlock Fresh;
  if (NewWidth > 0 && NewHeight > 0) {
    const std::uint32_t NewStride = StrideFor(NewWidth);
    const std::uint64_t Bytes = CheckedArea(NewStride, static_cast<std::uint64_t>(NewHeight), 1);
    Fresh = AllocateBytes(Bytes);
    if (Fill) std::memset(Fresh.get(), 0xFF, Bytes);
    if (FStorage) {
      const std::uint32_t OldStride = StrideFor(FWidth);
      const std::size_t KeptBytes = static_cast<std::size_t>(std::min(FWidth, NewWidth)) * 3;
      const std::int32_t KeptRows = std::min(FHeight, NewHeight);
      for (std::int32_t Row = 0; Row < KeptRows; ++Row)
        std::memcpy(Fresh.get() + static_cast<std::uint64_t>(NewHeight - 1 - Row) * NewStride,
                    FStorage.get() + static_cast<std::uint64_t>(FHeight - 1 - Row) * OldStride,
                    KeptBytes);
    }
  }
  FStorage = std::move(Fresh);
  FWidth = NewWidth;
  FHeight = NewHeight;
}

std::uint8_t* TBitmap24::ScanLine(std::int32_t Row) {
  // Row 0 is the last stored line, at (FHeight - 1) strides from the start.
  return FStorage.get() + static_cast<std::uint64_t>(FHeight - 1 - Row) * RowStrideBytes();
}

const std::uint8_t* TBitmap24::ScanLine(std::int32_t Row) const {
  return FStorage.get() + static_cast<std::uint64_t>(FHeight - 1 - Row) * RowStrideBytes();
}
