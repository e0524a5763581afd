#pragma once
// Saving a 24-bit raster as a BMP file, its rows as the raster stores them.
#include <cstdint>
#include <string>

#include "platform/Bitmap24.h"

// The size of the BMP file of a raster of Width x Height. Raises EWriteError
// ("The raster is too large for a BMP file") when the file's 32-bit size
// fields cannot hold it.
std::uint32_t BitmapFileBytes(std::int32_t Width, std::int32_t Height);

// Raises as BitmapFileBytes, EOutOfResources when the file's bytes cannot be
// had, then as WriteFileWhole.
void SaveBitmapFile(const TBitmap24& Bitmap, const std::string& FileName);
