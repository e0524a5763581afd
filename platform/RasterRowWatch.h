#pragma once
// The rows of a raster told, as a reader stores them, to a step that reads
// them while the rest of the picture is still being read, and so finds them
// still in the processor's caches.
#include <cstdint>

class TRasterRowWatch {
 public:
  virtual ~TRasterRowWatch() = default;
  // The reading begins, or begins again from the first row after a reading
  // that gave up: what was told before is not the raster's.
  virtual void Restart() = 0;
  // Row Row of the raster, counted from the top, Width pixels of blue, green
  // and red at Pixels, is stored as it stays. Rows are told in order, each
  // once, on one thread at a time, perhaps not the reader's caller's.
  virtual void Stored(std::int32_t Row, const std::uint8_t* Pixels, std::int32_t Width) = 0;
};
