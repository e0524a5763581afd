#pragma once
// The PNG reader: loads one picture file and draws it onto a 24-bit raster.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/Bitmap24.h"
#include "platform/RasterRowWatch.h"

struct TPngPicture;

class TPngObject {
 public:
  TPngObject();
  ~TPngObject();
  TPngObject(const TPngObject&) = delete;
  TPngObject& operator=(const TPngObject&) = delete;

  // Reads the file up to and including its IEND chunk. Raises EFOpenError
  // ("Cannot open file %s" with FileName) when it cannot be opened, and
  // EPngError with the reader's message for a file it refuses. Watch, when
  // given, is told the rows as they are stored (see ReadPngPicture).
  void LoadFromFile(const std::string& FileName, TRasterRowWatch* Watch = nullptr);

  // The same for a file's bytes already in memory.
  void LoadFromBytes(std::span<const std::uint8_t> Bytes, TRasterRowWatch* Watch = nullptr);

  // The IHDR size of the loaded picture; 0 before a successful load.
  std::uint32_t Width() const;
  std::uint32_t Height() const;

  // Draws the picture with its top-left corner at (0, 0) at its own size,
  // composing transparent pixels over the raster's earlier content.
  void Draw(TBitmap24& Target) const;

  // Gives Target the picture's pixels and size without a copy where that
  // equals sizing Target and drawing onto it; the picture cannot be drawn
  // again afterwards. Returns false, touching neither, where it does not.
  bool HandOver(TBitmap24& Target);

 private:
  std::unique_ptr<TPngPicture> FPicture;
};
