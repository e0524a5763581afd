#pragma once
// JPEG files made in code through libjpeg-turbo's compressor, from a 24-bit
// raster: as grey (the red channel) or as colour with its chroma halved both
// ways, the way cameras and most programs save.
#include <cstdint>
#include <vector>

#include "platform/Bitmap24.h"

enum class TJpegColour { Grey, Colour };

std::vector<std::uint8_t> JpegFileOf(const TBitmap24& Picture, int Quality, TJpegColour Colour);
