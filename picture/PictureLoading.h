#pragma once
// Bringing a loaded picture into a raster the way a run does.
#include <cstdint>
#include <limits>

#include "picture/PngObject.h"
#include "platform/Bitmap24.h"

// Gives Raster the picture's width and then, as a resize of its own, its
// height, each at most LargestSide, and draws the picture into it. A failed
// resize or draw leaves the raster as the resizes made it. A picture that
// fits is handed over where it can be, which ends the same way without a
// copy; the picture cannot be drawn again then. Returns whether it was: the
// raster then holds the rows as the reader stored them.
bool SizeAndDraw(TPngObject& Picture, TBitmap24& Raster,
                 std::uint32_t LargestSide = std::numeric_limits<std::int32_t>::max());
