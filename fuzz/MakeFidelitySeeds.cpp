// fidelity_fuzz_seeds FOLDER: inputs for the high-fidelity decode's fuzzer
// (width, height, disc row and column plus 100, each two bytes big-endian,
// the disc's radius; the bands' centre row and column as 128 plus sixteenths
// of a pixel from the disc's, their count, pitch as 1 + byte / 8, width as
// byte / 256 of the pitch, outer radius in half pixels over two bytes, grey,
// and the shape byte, spiral in its low bit and start bearing in the rest;
// then the pixels' grey). The first is a spiral drawn by the project's
// encoder and scaled down to 0.35 of its size by averaging the pixels each
// new one covers, no disc or band drawn over it; the others are that picture
// cut by the picture's edge, through the track or above the disc, and drawn
// discs and bands alone: a spiral of too few turns and rings too close
// around a disc, a disc half beside a small picture, no disc at all.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "SeedFiles.h"
#include "encoder/SpiralDrawing.h"

namespace {

constexpr double DrawnScale = 0.35;
constexpr std::int32_t ScaledSide = 700;

struct THeader {
  std::uint16_t Width, Height;
  std::uint16_t DiscRow, DiscColumn;  // plus 100
  std::uint8_t DiscRadius;
  std::uint8_t BandsRow = 128, BandsColumn = 128;
  std::uint8_t BandCount = 0, Pitch = 0, BandWidth = 0;
  std::uint16_t OuterHalves = 0;
  std::uint8_t BandGrey = 0, Shape = 0;
};

std::vector<std::uint8_t> Input(const THeader& Header, const std::vector<std::uint8_t>& Pixels) {
  std::vector<std::uint8_t> Out;
  const auto Put16 = [&Out](std::uint16_t Value) {
    Out.push_back(static_cast<std::uint8_t>(Value >> 8));
    Out.push_back(static_cast<std::uint8_t>(Value));
  };
  Put16(Header.Width);
  Put16(Header.Height);
  Put16(Header.DiscRow);
  Put16(Header.DiscColumn);
  Out.insert(Out.end(), {Header.DiscRadius, Header.BandsRow, Header.BandsColumn, Header.BandCount,
                         Header.Pitch, Header.BandWidth});
  Put16(Header.OuterHalves);
  Out.insert(Out.end(), {Header.BandGrey, Header.Shape});
  Out.insert(Out.end(), Pixels.begin(), Pixels.end());
  return Out;
}

// A slow saw tooth under a faster one, so that the bands carry a sound.
std::vector<std::uint8_t> Sound() {
  std::vector<std::uint8_t> Samples(441000);
  for (std::size_t At = 0; At < Samples.size(); ++At)
    Samples[At] = static_cast<std::uint8_t>(60 + (At / 50) % 100 + At % 23);
  return Samples;
}

// The red of each pixel of the drawn picture, scaled by DrawnScale: each new
// pixel is the mean of the drawn ones under it, weighted by how much of each
// it covers.
std::vector<double> ScaledDown(const TBitmap24& Drawn, std::int32_t& Side) {
  Side = static_cast<std::int32_t>(Drawn.Width() * DrawnScale);
  std::vector<double> Scaled(static_cast<std::size_t>(Side) * Side, 0);
  const double Span = 1 / DrawnScale;
  for (std::int32_t Row = 0; Row < Side; ++Row)
    for (std::int32_t Column = 0; Column < Side; ++Column) {
      double Sum = 0, Weight = 0;
      for (auto From = static_cast<std::int32_t>(Row * Span); From < (Row + 1) * Span; ++From) {
        const double Down = std::min<double>(From + 1, (Row + 1) * Span) - std::max<double>(From, Row * Span);
        for (auto Across = static_cast<std::int32_t>(Column * Span); Across < (Column + 1) * Span; ++Across) {
          const double Part = Down * (std::min<double>(Across + 1, (Column + 1) * Span) -
                                      std::max<double>(Across, Column * Span));
          Sum += Part * Drawn.ScanLine(From)[3 * Across + 2];
          Weight += Part;
        }
      }
      Scaled[static_cast<std::size_t>(Row) * Side + Column] = Sum / Weight;
    }
  return Scaled;
}

// Rows Top to Top + Height - 1 and columns Left to Left + Width - 1 of the
// scaled picture, rounded to whole greys.
std::vector<std::uint8_t> Cut(const std::vector<double>& Scaled, std::int32_t Side, std::int32_t Top,
                              std::int32_t Left, std::int32_t Width, std::int32_t Height) {
  std::vector<std::uint8_t> Pixels;
  for (std::int32_t Row = Top; Row < Top + Height; ++Row)
    for (std::int32_t Column = Left; Column < Left + Width; ++Column)
      Pixels.push_back(static_cast<std::uint8_t>(
          std::lround(Scaled[static_cast<std::size_t>(Row) * Side + Column])));
  return Pixels;
}

}  // namespace

int main(int ArgCount, char** Args) {
  TBitmap24 Drawn;
  DrawSpiral(Sound(), 22050, TSpiralLayout{}, Drawn);
  std::int32_t Side = 0;
  const std::vector<double> Scaled = ScaledDown(Drawn, Side);
  const std::int32_t Margin = (Side - ScaledSide) / 2;
  const std::vector<std::uint8_t> Whole = Cut(Scaled, Side, Margin, Margin, ScaledSide, ScaledSide);
  const std::vector<std::uint8_t> LeftPart = Cut(Scaled, Side, Margin, Margin, 420, ScaledSide);
  const std::vector<std::uint8_t> TopPart = Cut(Scaled, Side, Margin, Margin, ScaledSide, 250);

  const THeader Plain{ScaledSide, ScaledSide, 0, 0, 0};
  const THeader LeftOnly{420, ScaledSide, 0, 0, 0};
  const THeader TopOnly{ScaledSide, 250, 0, 0, 0};
  // 12 turns 4.25 pixels apart, bands half as wide, around a disc of 60:
  // a ring too narrow to be a whole track.
  THeader FewTurns{400, 400, 100 + 200, 100 + 200, 60};
  FewTurns.BandCount = 12;
  FewTurns.Pitch = 26;
  FewTurns.BandWidth = 128;
  FewTurns.OuterHalves = 2 * 150;
  FewTurns.BandGrey = 180;
  FewTurns.Shape = 1 | 64 << 1;  // a spiral starting at bearing 180
  // 40 rings 2 pixels apart, closer than any track's turns.
  THeader CloseRings = FewTurns;
  CloseRings.BandCount = 40;
  CloseRings.Pitch = 8;
  CloseRings.OuterHalves = 2 * 160;
  CloseRings.Shape = 0;
  const THeader BesideSmall{200, 150, 100 + 100, 100 - 50, 90};
  const THeader NoDisc{300, 300, 0, 0, 0};

  return WriteSeeds(ArgCount, Args, {
    {"drawn-spiral", Input(Plain, Whole)},
    {"drawn-spiral-cut-left", Input(LeftOnly, LeftPart)},
    {"drawn-spiral-cut-top", Input(TopOnly, TopPart)},
    {"few-turns", Input(FewTurns, {128, 200, 90, 160, 128, 30, 250})},
    {"close-rings", Input(CloseRings, {})},
    {"beside-small", Input(BesideSmall, {40, 220})},
    {"no-disc", Input(NoDisc, {40, 41, 200})},
  });
}
