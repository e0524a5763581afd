// Times one decoder pass (centre, unwrapping, means, tracks, extraction) on a
// 2048 x 2048 truecolour picture drawn by the project's encoder, and prints
// the median of several runs: wall time, and the thread's processor time,
// which a machine busy with other work does not inflate.
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "decoder/SpiralDecoder.h"
#include "encoder/SpiralDrawing.h"
#include "platform/RowTable.h"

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

double ThreadMilliseconds() {
  timespec Now{};
  ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Now);
  return Now.tv_sec * 1e3 + Now.tv_nsec / 1e6;
}

double Median(std::vector<double> Values) {
  std::sort(Values.begin(), Values.end());
  return Values[Values.size() / 2];
}

}  // namespace

int main(int ArgCount, char** Args) {
  const int Runs = ArgCount > 1 ? std::atoi(Args[1]) : 9;
  TBitmap24 Picture;
  DrawSpiral(Tone(), SampleRate, TSpiralLayout{}, Picture);
  const TRowTable Rows(Picture);
  const TRasterView Source = Rows.View(Picture);

  std::vector<std::uint8_t> Samples(SampleCount);
  std::vector<double> Milliseconds;
  std::vector<double> ProcessorMilliseconds;
  TNoProgress Progress;
  for (int Run = 0; Run < std::max(Runs, 1); ++Run) {
    const auto Start = std::chrono::steady_clock::now();
    const double ProcessorStart = ThreadMilliseconds();
    const TDecodeReport Report = DecodeSamples(Source, SampleRate, Progress, Samples);
    const auto Stop = std::chrono::steady_clock::now();
    ProcessorMilliseconds.push_back(ThreadMilliseconds() - ProcessorStart);
    if (Report.TracksFound != TrackLimit) {
      std::fprintf(stderr, "decoder found %d tracks\n", Report.TracksFound);
      return 1;
    }
    Milliseconds.push_back(std::chrono::duration<double, std::milli>(Stop - Start).count());
  }
  std::printf("decoder pass, 2048 x 2048: median %.1f ms wall, %.1f ms processor, over %zu runs\n",
              Median(Milliseconds), Median(ProcessorMilliseconds), Milliseconds.size());
  return 0;
}
