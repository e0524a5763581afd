// damaged_table_bench: the table of damaged pictures. Each is drawn by the
// encoder from a seeded speech-like sound, damaged as the tests damage it,
// and then decoded twice: by the exact decode, and by measuring its spiral
// and reading across the bands. Prints the SNR of both against the drawn
// sound, the measured geometry's error against the damage done, and the
// median time of the measurement and reading over RUNS runs.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "DamagedPicture.h"
#include "bench/BenchTools.h"
#include "decoder/FilteredCoordinates.h"
#include "decoder/SpiralDecoder.h"
#include "fidelity/BandAverageReading.h"
#include "fidelity/DamagedGeometry.h"
#include "platform/RowTable.h"

namespace {

// One line of the table: the printed label and the damage done. Fields a row does not name keep
// TDamage's defaults, so "drawn" with {} is the baseline.
struct TRow {
  const char* Name;
  TDamage Damage;
};

// Ten times the base-10 logarithm of the drawn sound's power about its mean over the power of the
// error: a ratio of 100 gives 20 dB, and an exact reading divides by zero and gives infinity. Read
// must hold at least as many samples as Drawn.
template <class TSample>
double SnrOf(const std::vector<TSample>& Read, const std::vector<std::uint8_t>& Drawn) {
  double Mean = 0;
  for (const std::uint8_t Sample : Drawn) Mean += Sample;
  Mean /= Drawn.size();
  double Signal = 0, Error = 0;
  for (std::size_t At = 0; At < Drawn.size(); ++At) {
    // An unknown sample (NaN) counts as the mean, so it adds the same amount to Error as to
    // Signal; a reading of nothing but NaN scores 0 dB.
    const double Value = std::isnan(static_cast<double>(Read[At])) ? Mean : Read[At];
    Signal += (Drawn[At] - Mean) * (Drawn[At] - Mean);
    Error += (Value - Drawn[At]) * (Value - Drawn[At]);
  }
  return 10 * std::log10(Signal / Error);
}

double ExactSnr(const TRasterView& View, const std::vector<std::uint8_t>& Sound) {
  std::vector<std::uint8_t> Samples(Sound.size());
  TNoProgress Silent;
  try {
    DecodeSamples(View, 22050, Silent, Samples);
  } catch (const std::exception&) {
    // A picture the exact decoder rejects prints as nan in its column, and the table goes on with
    // the next row.
    return NAN;
  }
  return SnrOf(Samples, Sound);
}

}  // namespace

int main(int ArgCount, char** Args) {
  // Text that is no number, zero and negative counts all end as one run, so Seconds is never empty
  // when its median is taken.
  const int Runs = ArgCount > 1 ? std::max(1, std::atoi(Args[1])) : 3;
  const TRow Rows[] = {
      {"drawn", {}},
      {"resized 0.90", {.Scale = 0.9}},
      {"resized 0.98", {.Scale = 0.98}},
      {"resized 1.05", {.Scale = 1.05}},
      {"resized 1.10", {.Scale = 1.1}},
      {"turned 1", {.TurnDegrees = 1}},
      {"turned 5", {.TurnDegrees = 5}},
      {"turned -2", {.TurnDegrees = -2}},
      {"moved 100, -100", {.MoveRows = 100, .MoveColumns = -100}},
      {"moved 0, +100 (start cut)", {.MoveColumns = 100}},
      {"grey JPEG 95", {.JpegQuality = 95}},
      {"grey JPEG 85", {.JpegQuality = 85}},
      {"grey JPEG 75", {.JpegQuality = 75}},
      {"0.95 + 3 + JPEG 85", {.Scale = 0.95, .TurnDegrees = 3, .JpegQuality = 85}},
  };
  // One sound serves all the rows, so their figures differ by the damage alone.
  const std::vector<std::uint8_t> Sound = TestSound(11);
  PrintWhereItRuns((std::string("coordinates ") + CoordinateInstructionSet()).c_str());
  std::printf("%-26s %8s %8s %9s %9s %9s %9s %7s %8s\n", "damage", "exact", "measured", "row err",
              "col err", "scale err", "start err", "width", "time s");
  for (const TRow& Row : Rows) {
    TDamagedPicture Damaged = DamagedSpiral(Sound, TSpiralLayout{}, Row.Damage);
    const TRowTable Table(Damaged.Picture);
    // The view is made from both the table and the picture, so both are kept alive for as long as
    // it is read.
    const TRasterView View = Table.View(Damaged.Picture);
    std::vector<double> Seconds;
    TMeasuredGeometry Geometry;
    std::vector<double> Read;
    for (int Run = 0; Run < Runs; ++Run) {
      const auto Start = std::chrono::steady_clock::now();
      // Measuring and reading are timed together. Geometry and Read keep the last run's results,
      // which the printed line uses.
      Geometry = MeasureSpiral(View);
      Read = ReadAcrossBands(View, Geometry);
      Seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count());
    }
    // Puts the middle time at index Runs / 2: the second smallest of 3, and the upper of the two
    // middle ones when Runs is even.
    std::nth_element(Seconds.begin(), Seconds.begin() + Runs / 2, Seconds.end());
    const TTrueGeometry& Truth = Damaged.Truth;
    // The exact decode runs here, outside the timed part. remainder brings the bearing error into
    // -180 to 180, so 359.9 against 0.1 reads as -0.2 and not 359.8. Dividing the band width by
    // the scale gives drawn pixels: 4.5 at scale 0.9 is 5.
    std::printf("%-26s %8.2f %8.2f %+9.4f %+9.4f %+9.1e %+9.4f %7.3f %8.3f\n", Row.Name,
                ExactSnr(View, Sound), SnrOf(Read, Sound), Geometry.Centre.Row - Truth.CentreRow,
                Geometry.Centre.Column - Truth.CentreColumn, Geometry.Scale() - Truth.Scale,
                std::remainder(Geometry.StartBearing - Truth.StartBearing, 360.0),
                Geometry.BandWidth / Geometry.Scale(), Seconds[static_cast<std::size_t>(Runs / 2)]);
  }
  std::printf("SNR in dB against the drawn sound (unknown samples as its mean); start error in\n"
              "degrees (half a sample is 0.0163); width in drawn pixels (drawn: 5).\n");
}
