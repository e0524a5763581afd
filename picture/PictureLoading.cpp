#include "picture/PictureLoading.h"

#include <algorithm>

void SizeAndDraw(const TPngObject& Picture, TBitmap24& Raster, std::uint32_t LargestSide) {
  Raster.SetWidth(static_cast<std::int32_t>(std::min(Picture.Width(), LargestSide)));
  Raster.SetHeight(static_cast<std::int32_t>(std::min(Picture.Height(), LargestSide)));
  Picture.Draw(Raster);
}
