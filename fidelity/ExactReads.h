#pragma once
// Which pixels of a picture the window's exact decode read: for every turn
// it found, every sample's three columns, where its ray meets them. The
// high-fidelity decode judges its sound and the exact decode's on pixels
// neither of them read.
#include "decoder/SpiralDecoder.h"
#include "platform/Bitmap24.h"
#include "platform/Memory.h"

// One byte per pixel of Source, row after row: 1 where the exact decode
// that Report describes read the pixel.
TLargeVector<std::uint8_t> ExactReads(const TRasterView& Source, const TDecodeReport& Report);
