// Runs one decoder pass over a small raster made from the input: its size,
// a sample rate, a dark disc somewhere in or beside it, how many unwrapped
// rows the second pass keeps, and its pixels' red bytes. Each row is its own
// allocation, so that a read past the end of a row or outside the row table
// is caught, and the pass reads it in extended arithmetic (the rows do not
// lie one stride apart), keeping the whole unwrapped raster. A second pass
// reads the same rows laid out one after another in one allocation (top row
// first, or last for an input of odd length), through the double filter,
// keeping only its first rows and reading the rest at the tracks they show;
// both must give the same samples and the same refusal. A refusal (no dark
// pixel, no track) is one of the system's errors; anything else is a fault.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "decoder/SpiralDecoder.h"
#include "platform/Exceptions.h"

namespace {

// Sides up to a little beyond the centre window, so that the window is cut
// by the raster's edge in every way.
constexpr std::uint32_t LargestSide = 1600;
// Unwrapped rows per pass: rate / 2. Small rates keep each pass quick.
constexpr std::uint32_t LargestRate = 512;

class TInput {
 public:
  explicit TInput(std::span<const std::uint8_t> Bytes) : FBytes(Bytes) {}

  std::uint32_t Take16() {
    const std::uint32_t High = Take8();
    return High << 8 | Take8();
  }
  std::uint32_t Take8() { return FAt < FBytes.size() ? FBytes[FAt++] : 0; }
  std::span<const std::uint8_t> Rest() const { return FBytes.subspan(FAt); }

 private:
  std::span<const std::uint8_t> FBytes;
  std::size_t FAt = 0;
};

struct TDisc {
  std::int64_t Row;
  std::int64_t Column;
  std::int64_t Radius;
};

// Rows of blue, green, red; red from the pattern repeated, 0 inside the disc.
std::vector<std::vector<std::uint8_t>> RasterOf(std::uint32_t Width, std::uint32_t Height,
                                                const TDisc& Disc,
                                                std::span<const std::uint8_t> Pattern) {
  // The even rows are had first, so that the rows do not lie one stride apart.
  std::vector<std::vector<std::uint8_t>> Rows(Height);
  for (const std::uint32_t Parity : {0u, 1u})
    for (std::uint32_t Row = Parity; Row < Height; Row += 2) Rows[Row].assign(3 * Width, 40);
  std::size_t Next = 0;
  for (std::uint32_t Row = 0; Row < Height; ++Row) {
    std::uint8_t* Pixel = Rows[Row].data();
    for (std::uint32_t Column = 0; Column < Width && !Pattern.empty(); ++Column) {
      Pixel[3 * Column + 2] = Pattern[Next];
      if (++Next == Pattern.size()) Next = 0;
    }
    const std::int64_t Across = Row - Disc.Row;
    if (Across * Across > Disc.Radius * Disc.Radius) continue;
    const auto Half = static_cast<std::int64_t>(std::sqrt(static_cast<double>(Disc.Radius * Disc.Radius - Across * Across)));
    const std::int64_t First = std::max<std::int64_t>(0, Disc.Column - Half);
    const std::int64_t Last = std::min<std::int64_t>(std::int64_t{Width} - 1, Disc.Column + Half);
    for (std::int64_t Column = First; Column <= Last; ++Column) Pixel[3 * Column + 2] = 0;
  }
  return Rows;
}

// The rows one after another in one allocation, and its row table.
struct TContiguous {
  std::vector<std::uint8_t> Bytes;
  std::vector<const std::uint8_t*> Rows;
};

TContiguous ContiguousCopy(const std::vector<std::vector<std::uint8_t>>& Rows, bool TopRowLast) {
  TContiguous Copy;
  for (std::size_t At = 0; At < Rows.size(); ++At) {
    const auto& Row = Rows[TopRowLast ? Rows.size() - 1 - At : At];
    Copy.Bytes.insert(Copy.Bytes.end(), Row.begin(), Row.end());
  }
  const std::size_t RowBytes = Rows.empty() ? 0 : Rows[0].size();
  for (std::size_t At = 0; At < Rows.size(); ++At)
    Copy.Rows.push_back(Copy.Bytes.data() + RowBytes * (TopRowLast ? Rows.size() - 1 - At : At));
  return Copy;
}

// The pass's refusal, or nothing where it decoded Samples: the pass that
// keeps the whole raster, or, with KeptRows, the one that keeps that many.
std::string PassOutcome(const std::vector<const std::uint8_t*>& Rows, std::uint32_t Width,
                        std::int32_t SampleRate, std::vector<std::uint8_t>& Samples, std::int32_t KeptRows = 0) {
  const TRasterView Source{Rows.data(), static_cast<std::int32_t>(Width), static_cast<std::int32_t>(Rows.size())};
  TNoProgress Progress;
  try {
    if (KeptRows > 0)
      DecodeSamplesSurveying(Source, SampleRate, Progress, Samples, {}, KeptRows);
    else
      DecodeSamples(Source, SampleRate, Progress, Samples, [](const TDecodeReport&, const TUnwrapped&) {});
  } catch (const EKorvaneError& Error) {
    return Error.what();
  }
  return {};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  TInput Input(std::span<const std::uint8_t>(Data, Size));
  const std::uint32_t Width = Input.Take16() % (LargestSide + 1);
  const std::uint32_t Height = Input.Take16() % (LargestSide + 1);
  const std::int32_t SampleRate = static_cast<std::int32_t>(2 + Input.Take16() % (LargestRate - 1));
  TDisc Disc{};
  Disc.Row = static_cast<std::int64_t>(Input.Take16() % 2048) - 100;
  Disc.Column = static_cast<std::int64_t>(Input.Take16() % 2048) - 100;
  Disc.Radius = Input.Take8();
  const std::int32_t KeptRows = 1 + static_cast<std::int32_t>(Input.Take16()) % (SampleRate / 2);

  const auto Pixels = RasterOf(Width, Height, Disc, Input.Rest());
  std::vector<const std::uint8_t*> RowTable;
  for (const auto& Row : Pixels) RowTable.push_back(Row.data());
  const TContiguous Together = ContiguousCopy(Pixels, Size % 2 == 1);
  const std::size_t SampleCount = static_cast<std::size_t>(TrackLimit) * (SampleRate / 2);
  std::vector<std::uint8_t> Extended(SampleCount), Filtered(SampleCount);
  if (PassOutcome(RowTable, Width, SampleRate, Extended) != PassOutcome(Together.Rows, Width, SampleRate, Filtered, KeptRows) ||
      Extended != Filtered)
    __builtin_trap();
  return 0;
}
