#pragma once
// Damaged spiral pictures whose true geometry is known: drawn by the
// project's encoder (the ray drawing, or any drawing given), then as a scan
// or a photograph is: resized and turned about the disc centre, moved on the
// canvas (what leaves the canvas is lost, what comes in is background grey),
// seen by a camera off the axis and through a lens (one bicubic resampling
// through the true frame, as image programs do), softened, lit unevenly,
// given grain, its black and white points changed, and recompressed through
// JPEG, in that order: the optics, then the sensor, then the processing.
// The same damage gives the same picture on every run.
#include <array>
#include <cstdint>
#include <vector>

#include "JpegFixtures.h"
#include "TrueFrame.h"
#include "encoder/SpiralLayout.h"
#include "platform/Bitmap24.h"

struct TDamage {
  double Scale = 1;         // picture pixels per drawn pixel
  double TurnDegrees = 0;   // clockwise on the displayed picture
  std::int32_t MoveRows = 0, MoveColumns = 0;
  double Keystone = 0;      // see KeystoneCorners; 0: square on
  double Barrel = 0;        // the lens's K1 (TrueFrame.h); 0: no lens
  double SoftSigma = 0;     // pixels of a Gaussian blur after the warp
  double Light = 1;         // the light at the bottom right corner, falling from 1 at the top left
  double GrainSigma = 0;    // grey levels of the sensor's grain
  std::uint64_t GrainSeed = 1;
  std::uint8_t Black = 0, White = 255;  // where drawn black and white show
  int JpegQuality = 0;      // 0: no JPEG round trip
  TJpegColour Colour = TJpegColour::Grey;
};

struct TTrueGeometry {
  double CentreRow, CentreColumn;  // where the disc centre went
  // Of the resize and turn alone: a keystone or a lens bends the rest, and
  // only Frame says exactly where each point went.
  double Scale;
  double StartBearing;
  TTrueFrame Frame;
};

// A camera a few degrees off the axis, on a picture of Width x Height: the
// top corners drawn in by Fraction of the width each, and the top moved
// right by a third of that; the bottom corners stay. Pairs of the picture's
// outer corners (half a pixel outside the corner pixels' centres) and where
// they go, top left, top right, bottom left, bottom right.
struct TCornerPairs {
  std::array<TPicturePoint, 4> From, To;
};
TCornerPairs KeystoneCorners(std::int32_t Width, std::int32_t Height, double Fraction);

// The true frame of Damage on a picture drawn in Layout, resized by
// ScaleDown and ScaleAcross (as each tool rounds them) onto a canvas of
// round(side x scale) pixels, then turned about the disc centre, moved,
// keystoned and seen through the lens about the canvas's middle.
TTrueFrame FrameOf(const TDamage& Damage, const TSpiralLayout& Layout, double ScaleDown, double ScaleAcross);

// The light Damage leaves at (Row, Column) of a picture of Width x Height:
// linear in both, 1 at the top left pixel and Damage.Light at the bottom
// right, halfway between at the other two corners.
double LightAt(const TDamage& Damage, std::int32_t Width, std::int32_t Height, double Row, double Column);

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
