/*
 * Tests both sides against the limit before trying HandOver, because a hand-over gives the raster
 * the picture's full size and cannot clip it.
 */
#include "picture/PictureLoading.h"

#include <algorithm>

bool SizeAndDraw(TPngObject& Picture, TBitmap24& Raster, std::uint32_t LargestSide) {
  if (Picture.Width() <= LargestSide && Picture.Height() <= LargestSide && Picture.HandOver(Raster)) return true;
  Raster.SetWidth(static_cast<std::int32_t>(std::min(Picture.Width(), LargestSide)));
  Raster.SetHeight(static_cast<std::int32_t>(std::min(Picture.Height(), LargestSide)));
  Picture.Draw(Raster);
  return false;
}
