// The seeded damage korvane-encode adds to its pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "encoder/Degradation.h"

namespace {

// Runs Degrade on small flat pictures, or on one bright point, and checks the picture it changes
// in place. Grain is random but seeded, so it is judged by its statistics and by repeating it;
// blur is exact and is compared with a kernel computed here.
TBitmap24 FlatPicture(std::int32_t Side, std::uint8_t Grey) {
  TBitmap24 Picture;
  Picture.SetWidth(Side);
  Picture.SetHeight(Side);
  for (std::int32_t Row = 0; Row < Side; ++Row)
    for (std::int32_t Byte = 0; Byte < 3 * Side; ++Byte) Picture.ScanLine(Row)[Byte] = Grey;
  return Picture;
}

std::uint8_t Red(const TBitmap24& Picture, std::int32_t Row, std::int32_t Column) {
  return Picture.ScanLine(Row)[3 * Column + 2];
}

// Loops over the size of A, so B must be at least as large.
bool SamePixels(const TBitmap24& A, const TBitmap24& B) {
  for (std::int32_t Row = 0; Row < A.Height(); ++Row)
    for (std::int32_t Byte = 0; Byte < 3 * A.Width(); ++Byte)
      if (A.ScanLine(Row)[Byte] != B.ScanLine(Row)[Byte]) return false;
  return true;
}

TEST(Degradation, GrainIsNormalGreyAndFixedByTheSeed) {
  TBitmap24 Picture = FlatPicture(256, 128);
  Degrade({.NoiseSigma = 4, .Seed = 7}, Picture);
  double Sum = 0, SumOfSquares = 0;
  for (std::int32_t Row = 0; Row < 256; ++Row)
    for (std::int32_t Column = 0; Column < 256; ++Column) {
      const std::uint8_t* Pixel = Picture.ScanLine(Row) + 3 * Column;
      // All three channels must get the same offset, or the grain would be coloured.
      ASSERT_TRUE(Pixel[0] == Pixel[2] && Pixel[1] == Pixel[2]) << Row << " " << Column;
      // 128 is more than 30 sigmas from either end of the byte range, so clipping cannot skew the
      // mean or the spread.
      const double Deviation = Pixel[2] - 128.0;
      Sum += Deviation;
      SumOfSquares += Deviation * Deviation;
    }
  const double Count = 256.0 * 256.0;
  // The mean of 65536 pixels has a standard error of 4 / 256, about 0.016, so 0.05 is roughly
  // three of them.
  EXPECT_NEAR(Sum / Count, 0, 0.05);
  // Rounding adds 1/12 to the variance.
  EXPECT_NEAR(std::sqrt(SumOfSquares / Count), std::sqrt(16 + 1.0 / 12), 0.05);

  TBitmap24 Again = FlatPicture(256, 128);
  Degrade({.NoiseSigma = 4, .Seed = 7}, Again);
  EXPECT_TRUE(SamePixels(Picture, Again));
  TBitmap24 OtherSeed = FlatPicture(256, 128);
  Degrade({.NoiseSigma = 4, .Seed = 8}, OtherSeed);
  EXPECT_FALSE(SamePixels(Picture, OtherSeed));
}

TEST(Degradation, GrainClipsInsteadOfWrapping) {
  TBitmap24 Picture = FlatPicture(64, 250);
  Degrade({.NoiseSigma = 20}, Picture);
  int AtTop = 0;
  for (std::int32_t Row = 0; Row < 64; ++Row)
    for (std::int32_t Column = 0; Column < 64; ++Column) {
      // Six sigmas below 250 is 130. A value that wrapped, such as 260 turning into 4, would fall
      // under it.
      ASSERT_GE(Red(Picture, Row, Column), 250 - 6 * 20);
      AtTop += Red(Picture, Row, Column) == 255;
    }
  // 255 is only a quarter of a sigma above 250, so about two fifths of the pixels should end
  // there; a quarter is demanded.
  EXPECT_GT(AtTop, 64 * 64 / 4);
}

TEST(Degradation, BlurSpreadsAPointAsAGaussian) {
  TBitmap24 Picture = FlatPicture(15, 0);
  Picture.ScanLine(7)[3 * 7 + 2] = 255;
  Degrade({.BlurSigma = 1}, Picture);
  // The sampled kernel, normalised over its seven taps.
  double Weights[4], Sum = 0;
  for (int At = 0; At < 4; ++At) Weights[At] = std::exp(-0.5 * At * At);
  // The sum is about 2.506, so the centre keeps 255 / 2.506 squared, about 40.6, and reads 41.
  for (int At = -3; At <= 3; ++At) Sum += Weights[std::abs(At)];
  for (int Down = -3; Down <= 3; ++Down)
    for (int Across = -3; Across <= 3; ++Across)
      EXPECT_EQ(Red(Picture, 7 + Down, 7 + Across),
                std::nearbyint(255 * Weights[std::abs(Down)] * Weights[std::abs(Across)] /
                               (Sum * Sum)))
          << Down << " " << Across;
  // Four columns from the point, one past the last tap.
  EXPECT_EQ(Red(Picture, 7, 3), 0);
  EXPECT_EQ(Picture.ScanLine(7)[3 * 7 + 1], 0);  // the other channels were black

  // A flat picture must stay flat up to its border, so the weights have to add up to 1 there too.
  TBitmap24 Flat = FlatPicture(15, 90);
  Degrade({.BlurSigma = 2.5}, Flat);
  EXPECT_TRUE(SamePixels(Flat, FlatPicture(15, 90)));
}

}  // namespace
