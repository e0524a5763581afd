/*
 * Damages a picture in place, first by a blur and then by grain. The blur takes each channel out
 * into doubles, convolves its rows and then its columns, and writes it back. The grain draws from
 * one seeded engine in pixel order, so changing the order or number of draws changes the picture.
 */
#include "encoder/Degradation.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "platform/GaussianKernel.h"

namespace {

// Clamping comes before the cast because converting a double outside the byte's range is
// undefined. In the default rounding mode ties go to even, so 2.5 becomes 2.
std::uint8_t ClippedByte(double Value) {
  return static_cast<std::uint8_t>(std::clamp(std::nearbyint(Value), 0.0, 255.0));
}

// One channel's values as doubles, row by row from the top.
std::vector<double> ChannelOf(const TBitmap24& Picture, int Channel) {
  std::vector<double> Values;
  Values.reserve(static_cast<std::size_t>(Picture.Width()) * Picture.Height());
  for (std::int32_t Row = 0; Row < Picture.Height(); ++Row)
    for (std::int32_t Column = 0; Column < Picture.Width(); ++Column)
      Values.push_back(Picture.ScanLine(Row)[3 * static_cast<std::size_t>(Column) + Channel]);
  return Values;
}

// Convolves Length values Stride apart, starting at First, with Kernel.
void ConvolveLine(std::vector<double>& Values, std::size_t First, std::size_t Stride,
                  std::int32_t Length, const std::vector<double>& Kernel,
                  std::vector<double>& Line) {
  // The kernel needs an odd length with its peak in the middle: seven weights give Radius 3, and
  // taps -3 to 3 use weights 0 to 6.
  const int Radius = static_cast<int>(Kernel.size() / 2);
  Line.resize(static_cast<std::size_t>(Length));
  // Results overwrite Values as the loop goes, so the taps read from this copy; otherwise they
  // would mix in neighbours already blurred.
  for (std::int32_t At = 0; At < Length; ++At) Line[At] = Values[First + At * Stride];
  for (std::int32_t At = 0; At < Length; ++At) {
    double Sum = 0;
    for (int Tap = -Radius; Tap <= Radius; ++Tap)
      Sum += Kernel[static_cast<std::size_t>(Tap + Radius)] *
             Line[static_cast<std::size_t>(std::clamp(At + Tap, 0, Length - 1))];
    Values[First + At * Stride] = Sum;
  }
}

// A Gaussian is separable, so a row pass and a column pass equal the full two-dimensional blur at
// far less work. Values stay doubles between the passes, so rounding happens only once.
void BlurChannel(TBitmap24& Picture, int Channel, const std::vector<double>& Kernel) {
  const std::int32_t Width = Picture.Width();
  const std::int32_t Height = Picture.Height();
  std::vector<double> Values = ChannelOf(Picture, Channel);
  std::vector<double> Line;
  for (std::int32_t Row = 0; Row < Height; ++Row)
    ConvolveLine(Values, static_cast<std::size_t>(Row) * Width, 1, Width, Kernel, Line);
  for (std::int32_t Column = 0; Column < Width; ++Column)
    ConvolveLine(Values, static_cast<std::size_t>(Column), static_cast<std::size_t>(Width),
                 Height, Kernel, Line);
  for (std::int32_t Row = 0; Row < Height; ++Row)
    for (std::int32_t Column = 0; Column < Width; ++Column)
      Picture.ScanLine(Row)[3 * static_cast<std::size_t>(Column) + Channel] =
          ClippedByte(Values[static_cast<std::size_t>(Row) * Width + Column]);
}

// Box-Muller on the standard engine's bits, so the grain does not depend on
// the library's choice of normal distribution.
class TNormalSource {
 public:
  explicit TNormalSource(std::uint64_t Seed) : FEngine(Seed) {}

  double Next() {
    // The top 53 bits fill a double's precision. The added half keeps Uniform1 above 0, where the
    // logarithm would be infinite; the smallest value, 2 to the power -54, limits a deviate to
    // about 8.65.
    const double Uniform1 = (static_cast<double>(FEngine() >> 11) + 0.5) * 0x1p-53;
    const double Uniform2 = static_cast<double>(FEngine() >> 11) * 0x1p-53;
    return std::sqrt(-2 * std::log(Uniform1)) * std::cos(2 * std::numbers::pi * Uniform2);
  }

 private:
  std::mt19937_64 FEngine;
};

void AddGrain(TBitmap24& Picture, double Sigma, std::uint64_t Seed) {
  TNormalSource Normal(Seed);
  for (std::int32_t Row = 0; Row < Picture.Height(); ++Row) {
    std::uint8_t* Pixel = Picture.ScanLine(Row);
    for (std::int32_t Column = 0; Column < Picture.Width(); ++Column, Pixel += 3) {
      const double Deviate = Sigma * Normal.Next();
      for (int Channel = 0; Channel < 3; ++Channel)
        Pixel[Channel] = ClippedByte(Pixel[Channel] + Deviate);
    }
  }
}

}  // namespace

// The blur comes first because it would otherwise smooth the grain away. A sigma of 0 or below
// skips its step.
void Degrade(const TDegradation& Damage, TBitmap24& Picture) {
  if (Damage.BlurSigma > 0) {
    const std::vector<double> Kernel = GaussianKernel(Damage.BlurSigma);
    for (int Channel = 0; Channel < 3; ++Channel) BlurChannel(Picture, Channel, Kernel);
  }
  if (Damage.NoiseSigma > 0) AddGrain(Picture, Damage.NoiseSigma, Damage.Seed);
}
