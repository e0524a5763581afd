// Loading a 2048 x 2048 truecolour picture against zlib alone inflating the
// same picture's image data, both timed in one run. The reader's own work
// (reading the file, CRCs, restoring the rows, turning them into
// blue-green-red, drawing) should cost at most 0.6 times the inflating.
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "picture/PictureLoading.h"
#include "picture/PngWriter.h"
#include "platform/Bitmap24.h"

namespace {

constexpr std::uint32_t Side = 2048;

// Smooth light and colour with fine grain, as a photograph has: the row
// filters have work to do and the data does not pack away to nothing.
TPngImage PhotoLike() {
  TPngImage Image;
  Image.Width = Image.Height = Side;
  Image.Pixels.resize(std::size_t(Side) * Side * 3);
  std::uint32_t Noise = 12345;
  for (std::uint32_t Y = 0; Y < Side; ++Y)
    for (std::uint32_t X = 0; X < Side; ++X) {
      Noise = Noise * 1103515245u + 12345u;
      const double Light = 0.5 + 0.25 * std::sin(X * 0.004) * std::cos(Y * 0.003) + 0.2 * std::sin((X + Y) * 0.0011);
      std::uint8_t* P = &Image.Pixels[(std::size_t(Y) * Side + X) * 3];
      for (int C = 0; C < 3; ++C) {
        const double Value = 255 * Light * (0.8 + 0.2 * std::sin(X * 0.01 * (C + 1) + Y * 0.002)) + int(Noise >> (28 - C)) % 9 - 4;
        P[C] = static_cast<std::uint8_t>(std::clamp(Value, 0.0, 255.0));
      }
    }
  return Image;
}

// Grey around a dark centre with a bright spiral of varying brightness, as
// the spiral pictures are: large flat areas that pack very well.
TPngImage SpiralLike() {
  TPngImage Image;
  Image.Width = Image.Height = Side;
  Image.Pixels.assign(std::size_t(Side) * Side * 3, 128);
  for (std::uint32_t Y = 0; Y < Side; ++Y)
    for (std::uint32_t X = 0; X < Side; ++X) {
      const double Dx = X - 1024.0, Dy = Y - 1024.0, Radius = std::hypot(Dx, Dy);
      const double Turn = std::fmod(Radius + std::atan2(Dy, Dx) / (2 * M_PI) * 16, 16.0);
      std::uint8_t Value = 128;
      if (Radius < 200) Value = 10;
      else if (Radius < 960 && Turn < 4) Value = static_cast<std::uint8_t>(160 + 60 * std::sin(Radius * 0.3));
      std::fill_n(&Image.Pixels[(std::size_t(Y) * Side + X) * 3], 3, Value);
    }
  return Image;
}

std::vector<std::uint8_t> ImageDataStream(const std::vector<std::uint8_t>& File) {
  std::vector<std::uint8_t> Stream;
  for (std::size_t At = 8; At + 12 <= File.size();) {
    const std::size_t Length = std::size_t(File[At]) << 24 | std::size_t(File[At + 1]) << 16 | std::size_t(File[At + 2]) << 8 | File[At + 3];
    if (std::equal(File.begin() + At + 4, File.begin() + At + 8, "IDAT"))
      Stream.insert(Stream.end(), File.begin() + At + 8, File.begin() + At + 8 + Length);
    At += 12 + Length;
  }
  return Stream;
}

void InflateAlone(const std::vector<std::uint8_t>& Stream, std::vector<std::uint8_t>& Raw) {
  uLongf Size = static_cast<uLongf>(Raw.size());
  if (uncompress(Raw.data(), &Size, Stream.data(), static_cast<uLong>(Stream.size())) != Z_OK || Size != Raw.size())
    throw std::runtime_error("inflate failed");
}

void LoadPicture(const std::string& Name, TBitmap24& Raster) {
  TPngObject Picture;
  Picture.LoadFromFile(Name);
  SizeAndDraw(Picture, Raster);
}

struct TTimes {
  double Wall, Processor;
};

double ThreadSeconds() {
  timespec Now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &Now);
  return double(Now.tv_sec) + double(Now.tv_nsec) * 1e-9;
}

// Wall-clock time, and the processor time of this thread, which other
// processes on a busy machine do not inflate.
template <class TBody>
TTimes Seconds(TBody Body) {
  const auto Start = std::chrono::steady_clock::now();
  const double StartProcessor = ThreadSeconds();
  Body();
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count(),
          ThreadSeconds() - StartProcessor};
}

double Median(std::vector<double> Values) {
  std::sort(Values.begin(), Values.end());
  return Values[Values.size() / 2];
}

void Measure(const char* Kind, const TPngImage& Image, int Runs) {
  const std::vector<std::uint8_t> File = EncodePng(Image);
  const std::string Name = (std::filesystem::temp_directory_path() / ("png_load_bench_" + std::to_string(::getpid()) + ".png")).string();
  SavePngFile(Image, Name);
  const std::vector<std::uint8_t> Stream = ImageDataStream(File);
  std::vector<std::uint8_t> Raw(std::size_t(Side) * (1 + 3 * Side));
  TBitmap24 Raster;
  LoadPicture(Name, Raster);  // the raster keeps its size from here on, as for a run on same-sized pictures
  std::vector<TTimes> Inflate, Load;
  for (int Run = 0; Run < Runs; ++Run) {
    Inflate.push_back(Seconds([&] { InflateAlone(Stream, Raw); }));
    Load.push_back(Seconds([&] { LoadPicture(Name, Raster); }));
  }
  std::filesystem::remove(Name);
  std::printf("%-7s file %8zu bytes\n", Kind, File.size());
  for (const auto Clock : {&TTimes::Wall, &TTimes::Processor}) {
    std::vector<double> InflateTimes, LoadTimes;
    for (int Run = 0; Run < Runs; ++Run) {
      InflateTimes.push_back(Inflate[Run].*Clock);
      LoadTimes.push_back(Load[Run].*Clock);
    }
    const double InflateMedian = Median(InflateTimes), LoadMedian = Median(LoadTimes);
    std::printf("  %-9s inflate %7.2f ms  load %7.2f ms  ratio %.2f\n", Clock == &TTimes::Wall ? "wall" : "processor",
                InflateMedian * 1e3, LoadMedian * 1e3, LoadMedian / InflateMedian);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int Runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  std::printf("2048 x 2048 truecolour, medians of %d runs (target: photo load at most 1.60 x inflate)\n", Runs);
  Measure("photo", PhotoLike(), Runs);
  Measure("spiral", SpiralLike(), Runs);
  return 0;
}
