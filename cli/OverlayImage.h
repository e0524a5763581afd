#pragma once
// What the high-fidelity decoder found in a picture, drawn over it for a
// user to look at: the picture in grey, each turn's band middle in green,
// the start ray in blue and a cross on the disc centre in red, all where the
// estimated frame puts them.
#include "fidelity/FidelityDecoder.h"
#include "picture/PngWriter.h"

// 8-bit truecolour, the picture's own size.
TPngImage OverlayImage(const TRasterView& Picture, const TFidelityReport& Report);
