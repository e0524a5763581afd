/*
 * Draws a spiral, or takes one already drawn, and damages it step by step while keeping the exact
 * mapping from drawn to damaged pixels. FrameOf builds that mapping; DamagedDrawing stores it as
 * the truth and resamples through the same object, so picture and truth cannot drift apart. The
 * later steps change grey values in place and move nothing, which is why the truth can be settled
 * first. A step whose setting is neutral is skipped, leaving the pixels untouched.
 */
#include "DamagedPicture.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <utility>

#include "encoder/Degradation.h"
#include "encoder/SpiralDrawing.h"
#include "picture/JpegReader.h"

namespace {

// Keys' cubic with a = -1/2, the bicubic of image programs.
double Cubic(double Distance) {
  // The weight is 1 at distance 0 and 0 at 1 and 2, so a whole position returns its pixel
  // unchanged. Halfway between pixels the four weights are -1/16, 9/16, 9/16 and -1/16; the
  // negative ones can carry a sum outside 0 to 255, which PaintGrey clamps.
  const double X = std::abs(Distance);
  if (X < 1) return (1.5 * X - 2.5) * X * X + 1;
  if (X < 2) return ((-0.5 * X + 2.5) * X - 4) * X + 2;
  return 0;
}

double BicubicRed(const TBitmap24& Picture, double Row, double Column) {
  const double RowFloor = std::floor(Row), ColumnFloor = std::floor(Column);
  double Sum = 0;
  for (int Down = -1; Down <= 2; ++Down) {
    const double RowWeight = Cubic(Row - (RowFloor + Down));
    // Only the pixel read is clamped, repeating the border; the weight keeps the unclamped
    // distance, so the weights still add up to 1.
    const int R = std::clamp(static_cast<int>(RowFloor) + Down, 0, Picture.Height() - 1);
    for (int Across = -1; Across <= 2; ++Across) {
      const int C = std::clamp(static_cast<int>(ColumnFloor) + Across, 0, Picture.Width() - 1);
      Sum += RowWeight * Cubic(Column - (ColumnFloor + Across)) * Picture.ScanLine(R)[3 * C + 2];
    }
  }
  return Sum;
}

void PaintGrey(TBitmap24& Picture, int Row, int Column, double Value) {
  std::fill_n(Picture.ScanLine(Row) + 3 * Column, 3,
              static_cast<std::uint8_t>(std::clamp(std::nearbyint(Value), 0.0, 255.0)));
}

// One bicubic resampling through the whole frame onto a canvas of
// round(side x Scale) pixels.
TBitmap24 Resampled(const TBitmap24& Drawn, const TDamage& Damage, const TTrueFrame& Frame) {
  TBitmap24 Picture;
  // The rounding must match FrameOf's, which centres the lens on a canvas of this size.
  Picture.SetWidth(static_cast<int>(std::lround(Drawn.Width() * Damage.Scale)));
  Picture.SetHeight(static_cast<int>(std::lround(Drawn.Height() * Damage.Scale)));
  for (int Row = 0; Row < Picture.Height(); ++Row)
    for (int Column = 0; Column < Picture.Width(); ++Column) {
      // Going backwards from each target pixel gives every one a value, with no holes where the
      // picture is enlarged.
      const TPicturePoint From = Frame.DrawnOf(Row, Column);
      // Pixel centres lie on whole numbers, so the drawing reaches half a pixel beyond its first
      // and last centres.
      const bool Inside = From.Row >= -0.5 && From.Column >= -0.5 && From.Row <= Drawn.Height() - 0.5 &&
                          From.Column <= Drawn.Width() - 0.5;
      PaintGrey(Picture, Row, Column, Inside ? BicubicRed(Drawn, From.Row, From.Column) : BackgroundGrey);
    }
  return Picture;
}

// Reads red alone and writes all three channels, so the picture must be grey already.
template <typename TGreyMap>
void MapGrey(TBitmap24& Picture, TGreyMap GreyOf) {
  for (int Row = 0; Row < Picture.Height(); ++Row)
    for (int Column = 0; Column < Picture.Width(); ++Column)
      PaintGrey(Picture, Row, Column, GreyOf(Row, Column, Picture.ScanLine(Row)[3 * Column + 2]));
}

}  // namespace

std::vector<std::uint8_t> TestSound(std::uint64_t Seed) {
  std::mt19937_64 Engine(Seed);
  std::vector<std::uint8_t> Sound(441000, 128);
  // Two poles at a tenth of the sample rate: most of the power below 1 kHz,
  // as in speech.
  double Once = 0, Twice = 0;
  for (std::size_t At = 2000; At < Sound.size(); ++At) {
    const double Swell = 0.5 + 0.5 * std::sin(At * 2 * std::numbers::pi / 15000.0);
    // The top 53 bits become a number from -0.5 up to but not including 0.5. This is done by hand
    // because the standard fixes the engine's output but not how its distributions use it.
    Once = 0.9 * Once + 0.1 * (static_cast<double>(Engine() >> 11) * 0x1p-53 - 0.5);
    Twice = 0.9 * Twice + 0.1 * Once;
    Sound[At] = static_cast<std::uint8_t>(std::clamp(128 + 2400 * Swell * Twice, 0.0, 255.0));
  }
  return Sound;
}

TDamagedPicture DamagedSpiral(const std::vector<std::uint8_t>& Sound, const TSpiralLayout& Layout,
                              const TDamage& Damage) {
  TBitmap24 Drawn;
  DrawSpiral(Sound, 22050, Layout, Drawn);
  return DamagedDrawing(std::move(Drawn), Layout, Damage);
}

TCornerPairs KeystoneCorners(std::int32_t Width, std::int32_t Height, double Fraction) {
  const double Top = -0.5, Left = -0.5, Bottom = Height - 0.5, Right = Width - 0.5;
  // With Width 900 and Fraction 0.02, In is 18 and Aside 6: the top left corner moves right by 24
  // and the top right one left by 12.
  const double In = Fraction * Width, Aside = In / 3;
  return {{{{Top, Left}, {Top, Right}, {Bottom, Left}, {Bottom, Right}}},
          {{{Top, Left + In + Aside}, {Top, Right - In + Aside}, {Bottom, Left}, {Bottom, Right}}}};
}

TTrueFrame FrameOf(const TDamage& Damage, const TSpiralLayout& Layout, double ScaleDown, double ScaleAcross) {
  const auto Width = static_cast<std::int32_t>(std::lround(Layout.Width * ScaleAcross));
  const auto Height = static_cast<std::int32_t>(std::lround(Layout.Height * ScaleDown));
  const Eigen::Matrix3d Resize = Resizing(ScaleDown, ScaleAcross);
  // Turning about the place where the resize puts the disc centre keeps the turn from shifting it.
  const Eigen::Vector3d Centre = Resize * Eigen::Vector3d(Layout.CentreRow, Layout.CentreColumn, 1);
  const TCornerPairs Corners = KeystoneCorners(Width, Height, Damage.Keystone);
  const Eigen::Matrix3d Keystone =
      Damage.Keystone == 0 ? Eigen::Matrix3d::Identity() : HomographyThrough(Corners.From, Corners.To);
  TTrueFrame Frame;
  // The rightmost matrix acts first: resize, turn, move, then keystone. The lens is kept apart
  // because its bending is no homography.
  Frame.Homography = Keystone * Moving(Damage.MoveRows, Damage.MoveColumns) *
                     Turning(Damage.TurnDegrees, {Centre(0), Centre(1)}) * Resize;
  Frame.Lens = {{(Height - 1) / 2.0, (Width - 1) / 2.0}, std::min(Width, Height) / 2.0, Damage.Barrel};
  return Frame;
}

double LightAt(const TDamage& Damage, std::int32_t Width, std::int32_t Height, double Row, double Column) {
  // With Light 0.6 the corners get 1, 0.8, 0.8 and 0.6. Both sides must exceed one pixel, as each
  // less one is a divisor.
  return 1 - (1 - Damage.Light) * (Row / (Height - 1) + Column / (Width - 1)) / 2;
}

TDamagedPicture DamagedDrawing(TBitmap24 Drawn, const TSpiralLayout& Layout, const TDamage& Damage) {
  TDamagedPicture Result;
  const TTrueFrame Frame = FrameOf(Damage, Layout, Damage.Scale, Damage.Scale);
  const TPicturePoint Centre = Frame.PictureOf(Layout.CentreRow, Layout.CentreColumn);
  Result.Truth = {Centre.Row, Centre.Column, Damage.Scale, 90 + Damage.TurnDegrees, Frame};
  // An identity frame passes the drawing on without resampling; Drawn may be moved from here, so
  // later steps use Result.Picture.
  Result.Picture = Frame.IsIdentity() ? std::move(Drawn) : Resampled(Drawn, Damage, Frame);
  if (Damage.SoftSigma != 0) Degrade({.BlurSigma = Damage.SoftSigma}, Result.Picture);
  if (Damage.Light != 1) {
    const std::int32_t Width = Result.Picture.Width(), Height = Result.Picture.Height();
    MapGrey(Result.Picture, [&](int Row, int Column, double Grey) {
      return Grey * LightAt(Damage, Width, Height, Row, Column);
    });
  }
  // A separate call from the blur, so that the grain comes after the light and is neither softened
  // nor dimmed.
  if (Damage.GrainSigma != 0)
    Degrade({.NoiseSigma = Damage.GrainSigma, .Seed = Damage.GrainSeed}, Result.Picture);
  if (Damage.Black != 0 || Damage.White != 255)
    MapGrey(Result.Picture, [&](int, int, double Grey) {
      // With Black 30 and White 225, grey 0 becomes 30, 100 becomes about 106 and 255 becomes 225.
      return Damage.Black + Grey * (Damage.White - Damage.Black) / 255;
    });
  if (Damage.JpegQuality) {
    Result.JpegFile = JpegFileOf(Result.Picture, Damage.JpegQuality, Damage.Colour);
    // Reading the file back puts the compression losses into Picture, so it matches JpegFile.
    ReadJpegBytes(Result.JpegFile, Result.Picture);
  }
  return Result;
}
