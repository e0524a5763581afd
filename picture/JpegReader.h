#pragma once
// JPEG pictures, read through libjpeg-turbo as their luminance: a grey
// picture as it is, a colour one as the Y of its YCbCr (what a grey print of
// it shows), put into all three channels of the 24-bit raster.
#include <cstdint>
#include <span>
#include <string>

#include "platform/Bitmap24.h"

// The largest number of pixels a JPEG may claim without data to match. A
// header is a few bytes, so a forged one could claim 65535 x 65535 pixels;
// beyond this many, the file must hold at least one byte per
// MostPixelsPerByte pixels, more than any JPEG coder spends on a picture that
// holds anything but a flat colour.
constexpr std::uint64_t PixelsWithoutEvidence = std::uint64_t{1} << 22;
constexpr std::uint64_t MostPixelsPerByte = 512;

// Replaces Target with the picture. Raises EJpegError with the system's own
// message for a file that is not a JPEG, a broken or cut-short one and one
// whose claimed size its data cannot back; EOutOfResources when the raster
// cannot be had. Target is untouched on every failure.
void ReadJpegBytes(std::span<const std::uint8_t> File, TBitmap24& Target);

// The same from a file; EFOpenError ("Cannot open file %s") when it cannot
// be read.
void ReadJpegFile(const std::string& FileName, TBitmap24& Target);
