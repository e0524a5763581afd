#pragma once
// A photograph or a scan redrawn in the true plane of its spiral: each pixel
// of the new picture is the source's luminance where the frame puts it
// (Keys' cubic between pixels), evened for the light. On the new picture the
// spiral is measured as if the picture had been resized or moved at most.
#include "fidelity/LightField.h"
#include "fidelity/PictureFrame.h"
#include "platform/Bitmap24.h"
#include "platform/RowTable.h"

class TRectifiedPicture {
 public:
  // Width by Height pixels of the true plane, pixel (row, column) at the
  // frame's point (row, column). Points beyond the source take its nearest
  // edge pixel. Each is divided by the light's gain there. Raises
  // EOutOfResources when the raster cannot be had.
  TRectifiedPicture(const TRasterView& Source, const TPictureFrame& Frame, std::int32_t Width,
                    std::int32_t Height, const TLightField& Light);
  TRectifiedPicture(const TRectifiedPicture&) = delete;
  TRectifiedPicture& operator=(const TRectifiedPicture&) = delete;
  TRasterView View() const { return FRows.View(FBitmap); }

 private:
  TBitmap24 FBitmap;
  TRowTable FRows;
};
