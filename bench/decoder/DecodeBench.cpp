// Times one decoder pass (centre, unwrapping, means, tracks, extraction) on a
// 2048 x 2048 truecolour picture drawn by the project's encoder, and prints
// the median of several runs.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "decoder/SpiralDecoder.h"
#include "encoder/SpiralDrawing.h"

namespace {

constexpr std::int32_t SampleRate = 22050;
constexpr std::size_t SampleCount = 441000;

// A 440 Hz tone on silence, loud enough for every turn's band to be found.
std::vector<std::uint8_t> Tone() {
  std::vector<std::uint8_t> Samples(SampleCount);
  for (std::size_t At = 0; At < SampleCount; ++At)
    Samples[At] = static_cast<std::uint8_t>(
        128 + std::lround(60 * std::sin(2 * 3.141592653589793 * 440 * At / SampleRate)));
  return Samples;
}

std::vector<const std::uint8_t*> RowTable(const TBitmap24& Picture) {
  std::vector<const std::uint8_t*> Rows(static_cast<std::size_t>(Picture.Height()));
  for (std::int32_t Row = 0; Row < Picture.Height(); ++Row) Rows[Row] = Picture.ScanLine(Row);
  return Rows;
}

}  // namespace

int main(int ArgCount, char** Args) {
  const int Runs = ArgCount > 1 ? std::atoi(Args[1]) : 9;
  TBitmap24 Picture;
  DrawSpiral(Tone(), SampleRate, TSpiralLayout{}, Picture);
  const std::vector<const std::uint8_t*> Rows = RowTable(Picture);
  const TRasterView Source{Rows.data(), Picture.Width(), Picture.Height()};

  std::vector<std::uint8_t> Samples(SampleCount);
  std::vector<double> Milliseconds;
  TNoProgress Progress;
  for (int Run = 0; Run < std::max(Runs, 1); ++Run) {
    const auto Start = std::chrono::steady_clock::now();
    const TDecodeReport Report = DecodeSamples(Source, SampleRate, Progress, Samples);
    const auto Stop = std::chrono::steady_clock::now();
    if (Report.TracksFound != TrackLimit) {
      std::fprintf(stderr, "decoder found %d tracks\n", Report.TracksFound);
      return 1;
    }
    Milliseconds.push_back(std::chrono::duration<double, std::milli>(Stop - Start).count());
  }
  std::sort(Milliseconds.begin(), Milliseconds.end());
  std::printf("decoder pass, 2048 x 2048: median %.1f ms over %zu runs (min %.1f, max %.1f)\n",
              Milliseconds[Milliseconds.size() / 2], Milliseconds.size(), Milliseconds.front(),
              Milliseconds.back());
  return 0;
}
