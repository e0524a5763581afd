#pragma once
// Saving a 24-bit raster as a BMP file, its rows as the raster stores them.
#include <string>

#include "platform/Bitmap24.h"

void SaveBitmapFile(const TBitmap24& Bitmap, const std::string& FileName);
