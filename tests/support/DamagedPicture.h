#pragma once
// Damaged spiral pictures whose true geometry is known: drawn by the
// project's encoder (the ray drawing, or any drawing given), then resized and turned about the disc centre (bicubic,
// as image programs do), moved on the canvas (what leaves the canvas is
// lost, what comes in is background grey) and recompressed through JPEG.
// The same damage gives the same picture on every run.
#include <cstdint>
#include <vector>

#include "JpegFixtures.h"
#include "encoder/SpiralLayout.h"
#include "platform/Bitmap24.h"

struct TDamage {
  double Scale = 1;         // picture pixels per drawn pixel
  double TurnDegrees = 0;   // clockwise on the displayed picture
  std::int32_t MoveRows = 0, MoveColumns = 0;
  int JpegQuality = 0;      // 0: no JPEG round trip
  TJpegColour Colour = TJpegColour::Grey;
};

struct TTrueGeometry {
  double CentreRow, CentreColumn;
  double Scale;
  double StartBearing;
};

struct TDamagedPicture {
  TBitmap24 Picture;
  TTrueGeometry Truth;
  std::vector<std::uint8_t> JpegFile;  // the recompressed file Picture was read from, if any
};

// A sound that starts with a moment of silence, as recordings do, then
// seeded low-passed noise under a slow swell.
std::vector<std::uint8_t> TestSound(std::uint64_t Seed);

TDamagedPicture DamagedSpiral(const std::vector<std::uint8_t>& Sound, const TSpiralLayout& Layout,
                              const TDamage& Damage);

// The same damage done to a picture already drawn in Layout, by any drawing.
TDamagedPicture DamagedDrawing(TBitmap24 Drawn, const TSpiralLayout& Layout, const TDamage& Damage);
