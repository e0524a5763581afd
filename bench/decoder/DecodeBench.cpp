// Times one decoder pass (centre, unwrapping, means, tracks, extraction) on
// 2048 x 2048 truecolour pictures drawn by the project's encoder, flat and
// with photo-like grain, against zlib alone inflating the same picture's
// image data in the same run, and against the unwrapping done row by row in
// extended on one thread. Prints medians of wall time and of the calling
// thread's processor time, and how often the double filter left a point to
// the extended arithmetic.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BenchTools.h"
#include "decoder/FastUnwrapping.h"
#include "decoder/SpiralDecoder.h"
#include "encoder/Degradation.h"
#include "encoder/PictureImage.h"
#include "encoder/SpiralDrawing.h"
#include "picture/PngRowFilter.h"
#include "picture/PngWriter.h"
#include "platform/RowTable.h"

namespace {

constexpr std::int32_t SampleRate = 22050;
constexpr std::size_t SampleCount = 441000;
// Grain of 3 grey levels makes the picture a file of about 4.4 MB, as a
// scanned or photographed disc is.
constexpr double GrainSigma = 3;

// A 440 Hz tone on silence, loud enough for every turn's band to be found.
std::vector<std::uint8_t> Tone() {
  std::vector<std::uint8_t> Samples(SampleCount);
  for (std::size_t At = 0; At < SampleCount; ++At)
    Samples[At] = static_cast<std::uint8_t>(
        128 + std::lround(60 * std::sin(2 * 3.141592653589793 * 440 * At / SampleRate)));
  return Samples;
}

struct TTimes {
  std::vector<double> Wall, Processor;
  void Add(double WallSeconds, double ProcessorSeconds) {
    Wall.push_back(WallSeconds * 1e3);
    Processor.push_back(ProcessorSeconds * 1e3);
  }
};

template <class TBody>
void Time(TTimes& Times, TBody Body) {
  const auto Start = std::chrono::steady_clock::now();
  const double ProcessorStart = ThreadSeconds();
  Body();
  Times.Add(std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count(),
            ThreadSeconds() - ProcessorStart);
}

bool Measure(const char* Kind, TBitmap24& Picture, int Runs) {
  const TRowTable Rows(Picture);
  const TRasterView Source = Rows.View(Picture);
  const std::vector<std::uint8_t> File = EncodePng(TruecolourImage(Picture));
  const std::vector<std::uint8_t> Stream = ImageDataStream(File);
  std::vector<std::uint8_t> Raw(std::size_t(Picture.Height()) * (1 + 3 * std::size_t(Picture.Width())));

  std::vector<std::uint8_t> Samples(SampleCount);
  TNoProgress Progress;
  TTimes Inflate, Pass, Extended;
  for (int Run = 0; Run < Runs; ++Run) {
    Time(Inflate, [&] { InflateAlone(Stream, Raw); });
    TDecodeReport Report;
    Time(Pass, [&] { Report = DecodeSamples(Source, SampleRate, Progress, Samples); });
    if (Report.TracksFound != TrackLimit) {
      std::fprintf(stderr, "decoder found %d tracks\n", Report.TracksFound);
      return false;
    }
  }
  // The extended rows on one thread, as the pass ran before it had a filter
  // and a pool: fewer runs, it is slow.
  const TCentre Centre = FindDiscCentre(Source);
  const TSchedule Schedule = ScheduleFor(SampleRate);
  const TUnwrapped Unwrapped(UnwrappedHeightFor(SampleRate));
  for (int Run = 0; Run < std::max(1, Runs / 3); ++Run)
    Time(Extended, [&] {
      TColumnMeans Sums{};
      for (std::int32_t Row = 0; Row < UnwrappedHeightFor(SampleRate); ++Row)
        UnwrapRow(Source, Centre, Schedule, Row, Unwrapped.Row(Row), Sums);
    });
  TFilterCounts Counts;
  UnwrapAllRows(Source, Centre, Schedule, Unwrapped, Progress, &Counts);

  std::printf("%-6s file %8zu bytes, centre (%.4f, %.4f)\n", Kind, File.size(), double(Centre.Row), double(Centre.Column));
  const double InflateWall = Median(Inflate.Wall), InflateProcessor = Median(Inflate.Processor);
  std::printf("  zlib inflate of the IDAT stream %7.1f ms wall %7.1f ms processor  1.00\n", InflateWall, InflateProcessor);
  std::printf("  decoder pass                    %7.1f ms wall %7.1f ms processor  %.2f x inflate (wall)\n",
              Median(Pass.Wall), Median(Pass.Processor), Median(Pass.Wall) / InflateWall);
  std::printf("  extended rows alone, 1 thread   %7.1f ms wall %7.1f ms processor  %.2f x inflate (wall)\n",
              Median(Extended.Wall), Median(Extended.Processor), Median(Extended.Wall) / InflateWall);
  std::printf("  filter left %llu of %llu points to the extended arithmetic (%.2g)\n",
              static_cast<unsigned long long>(Counts.Redone), static_cast<unsigned long long>(Counts.Points),
              double(Counts.Redone) / double(Counts.Points));
  return true;
}

}  // namespace

// decode_bench [RUNS]; decode_bench --where prints only the line saying
// where it runs, for the whole-run benchmark.
int main(int ArgCount, char** Args) {
  const std::string Where = std::string("coordinates ") + CoordinateInstructionSet() + ", rows " + RowInstructionSet() +
                            ", inflate ISA-L's own";
  if (ArgCount > 1 && std::string(Args[1]) == "--where") {
    PrintWhereItRuns(Where.c_str());
    return 0;
  }
  const int Runs = std::max(1, ArgCount > 1 ? std::atoi(Args[1]) : 9);
  std::printf("decoder pass, 2048 x 2048, medians of %d runs (target: at most 0.3 x inflate)\n", Runs);
  PrintWhereItRuns(Where.c_str());
  TBitmap24 Picture;
  DrawSpiral(Tone(), SampleRate, TSpiralLayout{}, Picture);
  if (!Measure("flat", Picture, Runs)) return 1;
  Degrade(TDegradation{0, GrainSigma, 1}, Picture);
  return Measure("grain", Picture, Runs) ? 0 : 1;
}
