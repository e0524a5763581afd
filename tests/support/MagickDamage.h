#pragma once
// Damage by a third-party resampler, ImageMagick's convert, with the true
// geometry of the damaged picture worked out from what was asked of it.
#include <filesystem>

#include "DamagedPicture.h"
#include "encoder/SpiralLayout.h"

enum class TMagickFilter { Lanczos, Mitchell, Triangle };

// The filter's name as convert takes it.
const char* MagickFilterName(TMagickFilter Filter);

// Reads Drawn (a picture drawn in Layout) and writes Damaged: resized by
// Damage.Scale with Filter (both sides rounded to whole pixels, pixel
// centres scaled about the corner, as convert's -resize does), turned
// Damage.TurnDegrees clockwise about the disc centre (-distort SRT, the
// canvas kept), moved on the canvas by Damage.MoveRows and MoveColumns
// (what leaves it is lost; the background grey fills in, as it does the
// corners a turn uncovers), keystoned (-distort Perspective through
// KeystoneCorners), seen through the lens (-distort Barrel), blurred
// (-blur), lit (a -sparse-color plane composited by Multiply), given the
// encoder's grain (between two runs of convert), its levels changed
// (+level), and saved as a JPEG at Damage.JpegQuality when that is not 0
// (Damaged should then be named .jpg), as an 8-bit PNG otherwise; each step
// only where Damage asks for it. Returns where the disc centre went, the
// scale and the bearing of the start ray and the true frame.
// std::runtime_error when convert fails.
TTrueGeometry MagickDamaged(const std::filesystem::path& Drawn, const TSpiralLayout& Layout,
                            const TDamage& Damage, TMagickFilter Filter,
                            const std::filesystem::path& Damaged);
