// Runs the high-fidelity decode over a small picture made from the input:
// its size, a dark disc somewhere in or beside it, band-like rings (or a
// spiral) around a centre near the disc's, and the pixels' grey values row
// by row, repeated where they run out; inside the bands those values only
// shade the bands' grey, as a sound shades a track. Each row is its own
// allocation, so that a read past the end of a row or outside the row table
// is caught. A refusal is one of the system's errors, with its message; a
// decode gives every sample of the sound, each a finite number. Anything
// else is a fault.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

#include "FuzzInput.h"
#include "fidelity/FidelityDecoder.h"
#include "platform/Exceptions.h"
#include "sound/SoundFormat.h"

namespace {

// Large enough for a spiral drawn at a third of its size, whose bands lie
// four pixels apart, the closest the decoder measures.
constexpr std::uint32_t LargestSide = 720;

struct TDisc {
  double Row;
  double Column;
  double Radius;
};

// Concentric bands, or one spiral band falling a pitch per turn, from the
// outer radius inward.
struct TBands {
  double Row;
  double Column;
  int Count;
  double Pitch;
  double Width;
  double Outer;
  int Grey;
  bool Spiral;
  double StartBearing;  // degrees clockwise from up
};

// How far inside the outermost band's outer edge a point lies, measured
// along the bands; negative outside it.
double InsetOf(const TBands& Bands, double Row, double Column) {
  const double Down = Row - Bands.Row, Across = Column - Bands.Column;
  double Inset = Bands.Outer - std::sqrt(Down * Down + Across * Across);
  if (Bands.Spiral) {
    const double Bearing = std::atan2(Across, -Down) * 180 / std::numbers::pi;
    const double Turns = (Bands.StartBearing - Bearing) / 360;
    Inset -= (Turns - std::floor(Turns)) * Bands.Pitch;
  }
  return Inset;
}

bool InBand(const TBands& Bands, double Row, double Column) {
  const double Inset = InsetOf(Bands, Row, Column);
  if (Inset < 0 || Inset >= Bands.Count * Bands.Pitch) return false;
  return Inset - std::floor(Inset / Bands.Pitch) * Bands.Pitch < Bands.Width;
}

std::uint8_t GreyOf(std::uint32_t Row, std::uint32_t Column, std::uint8_t Given, const TDisc& Disc,
                    const TBands& Bands) {
  const double Down = Row - Disc.Row, Across = Column - Disc.Column;
  if (Down * Down + Across * Across <= Disc.Radius * Disc.Radius) return 0;
  if (!InBand(Bands, Row, Column)) return Given;
  return static_cast<std::uint8_t>(std::clamp(Bands.Grey + (Given - 128) / 8, 0, 255));
}

// Rows of blue, green and red, all three the pixel's grey.
std::vector<std::vector<std::uint8_t>> RasterOf(std::uint32_t Width, std::uint32_t Height,
                                                const TDisc& Disc, const TBands& Bands,
                                                std::span<const std::uint8_t> Pixels) {
  std::vector<std::vector<std::uint8_t>> Rows(Height);
  std::size_t Next = 0;
  for (std::uint32_t Row = 0; Row < Height; ++Row) {
    Rows[Row].assign(3 * static_cast<std::size_t>(Width), 0);
    for (std::uint32_t Column = 0; Column < Width; ++Column) {
      std::uint8_t Given = 40;
      if (!Pixels.empty()) {
        Given = Pixels[Next];
        if (++Next == Pixels.size()) Next = 0;
      }
      std::fill_n(Rows[Row].data() + 3 * static_cast<std::size_t>(Column), 3,
                  GreyOf(Row, Column, Given, Disc, Bands));
    }
  }
  return Rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  TInput Input(std::span<const std::uint8_t>(Data, Size));
  const std::uint32_t Width = Input.Take16() % (LargestSide + 1);
  const std::uint32_t Height = Input.Take16() % (LargestSide + 1);
  // Stored plus 100, so that the disc may lie above or left of the picture.
  TDisc Disc{};
  Disc.Row = static_cast<double>(Input.Take16() % 1024) - 100;
  Disc.Column = static_cast<double>(Input.Take16() % 1024) - 100;
  Disc.Radius = Input.Take8();
  TBands Bands{};
  Bands.Row = Disc.Row + (static_cast<double>(Input.Take8()) - 128) / 16;
  Bands.Column = Disc.Column + (static_cast<double>(Input.Take8()) - 128) / 16;
  Bands.Count = static_cast<int>(Input.Take8() % 41);
  Bands.Pitch = 1 + Input.Take8() / 8.0;
  Bands.Width = Bands.Pitch * Input.Take8() / 256.0;
  Bands.Outer = Input.Take16() % 1024 / 2.0;
  Bands.Grey = static_cast<int>(Input.Take8());
  const std::uint32_t Shape = Input.Take8();
  Bands.Spiral = Shape & 1;
  Bands.StartBearing = (Shape >> 1) * 360.0 / 128;

  const auto Pixels = RasterOf(Width, Height, Disc, Bands, Input.Rest());
  std::vector<const std::uint8_t*> RowTable;
  for (const auto& Row : Pixels) RowTable.push_back(Row.data());
  const TRasterView Source{RowTable.data(), static_cast<std::int32_t>(Width),
                           static_cast<std::int32_t>(Height)};
  try {
    const TFidelityResult Result = DecodeFidelity(Source);
    if (Result.Sound.size() != MakeWaveHeader(StandardSoundFormat()).DataSize) __builtin_trap();
    for (const double Sample : Result.Sound)
      if (!std::isfinite(Sample)) __builtin_trap();
  } catch (const EKorvaneError& Error) {
    if (*Error.what() == '\0') __builtin_trap();
  }
  return 0;
}
