#pragma once
// A raster as the PNG writer takes it.
#include "picture/PngWriter.h"
#include "platform/Bitmap24.h"

// 8-bit truecolour, each pixel's red, green and blue as the raster holds them.
TPngImage TruecolourImage(const TBitmap24& Raster);
