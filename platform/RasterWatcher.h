#pragma once
// Another thread's look at a raster while it is being filled, top row first:
// its filler says where the rows are, how many of them are final, and when
// the raster is about to go, so that the watcher can read the final rows
// while the rest arrive.
#include <cstdint>

#include "platform/Bitmap24.h"

class TRasterWatcher {
 public:
  virtual ~TRasterWatcher() = default;
  // The raster's rows, none of them final yet; Rows' table and its rows stay
  // where they are until Forget (a raster handed on keeps its storage).
  virtual void Begin(const TRasterView& Rows) = 0;
  // Rows [0, Rows) are final and are not written again.
  virtual void Arrived(std::int32_t Rows) = 0;
  // The raster is about to be released: returns once nothing reads it.
  virtual void Forget() = 0;
};
