#pragma once
// The family's pictures as PNG files, read and written as the project's
// own reader and writer do.
#include <filesystem>

#include "platform/Bitmap24.h"

TBitmap24 LoadedPng(const std::filesystem::path& File);
void SavePng(const TBitmap24& Picture, const std::filesystem::path& File);
