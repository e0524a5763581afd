// Loading a truecolour picture against zlib alone inflating the same
// picture's image data, both timed in one run, and the load with zlib alone
// as the reader's inflate beside it. The whole load (reading the file, CRCs,
// inflating, restoring the rows, turning them into blue-green-red, drawing)
// should cost at most 0.6 times zlib's inflating alone.
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/BenchTools.h"
#include "picture/PictureLoading.h"
#include "picture/PngReader.h"
#include "picture/PngRowFilter.h"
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

void LoadPicture(const std::string& Name, TBitmap24& Raster) {
  TPngObject Picture;
  Picture.LoadFromFile(Name);
  SizeAndDraw(Picture, Raster);
}

struct TTimes {
  double Wall, Processor;
};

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

// The load with zlib alone inflating, the reference the fast path is held to.
void LoadPictureThroughZlib(const std::string& Name, TBitmap24& Raster) {
  TFileSource Source(Name);
  const std::unique_ptr<TPngPicture> Picture = ReadPngPicture(Source, TInflatePath::Zlib);
  DrawPicture(*Picture, Raster);
}

std::vector<std::uint8_t> FileBytes(const std::string& Name) {
  std::ifstream In(Name, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(In), {});
}

void Measure(const std::string& Kind, const std::string& Name, int Runs) {
  const std::vector<std::uint8_t> File = FileBytes(Name);
  const std::vector<std::uint8_t> Stream = ImageDataStream(File);
  TBitmap24 Raster;
  LoadPicture(Name, Raster);  // the raster keeps its size from here on, as for a run on same-sized pictures
  std::vector<std::uint8_t> Raw(std::size_t(Raster.Height()) * (1 + 3 * std::size_t(Raster.Width())));
  std::vector<TTimes> Inflate, Load, ZlibLoad;
  for (int Run = 0; Run < Runs; ++Run) {
    Inflate.push_back(Seconds([&] { InflateAlone(Stream, Raw); }));
    Load.push_back(Seconds([&] { LoadPicture(Name, Raster); }));
    ZlibLoad.push_back(Seconds([&] { LoadPictureThroughZlib(Name, Raster); }));
  }
  std::printf("%-7s file %8zu bytes\n", Kind.c_str(), File.size());
  for (const auto Clock : {&TTimes::Wall, &TTimes::Processor}) {
    const auto MedianOf = [&](const std::vector<TTimes>& Times) {
      std::vector<double> Values;
      for (const TTimes& Each : Times) Values.push_back(Each.*Clock);
      return Median(Values);
    };
    const double InflateMedian = MedianOf(Inflate), LoadMedian = MedianOf(Load), ZlibMedian = MedianOf(ZlibLoad);
    std::printf("  %-9s inflate %7.2f ms  load %7.2f ms  ratio %.2f   load through zlib %7.2f ms  ratio %.2f\n",
                Clock == &TTimes::Wall ? "wall" : "processor", InflateMedian * 1e3, LoadMedian * 1e3,
                LoadMedian / InflateMedian, ZlibMedian * 1e3, ZlibMedian / InflateMedian);
  }
}

void MeasureMade(const char* Kind, const TPngImage& Image, int Runs) {
  const std::string Name = (std::filesystem::temp_directory_path() / ("png_load_bench_" + std::to_string(::getpid()) + ".png")).string();
  SavePngFile(Image, Name);
  Measure(Kind, Name, Runs);
  std::filesystem::remove(Name);
}

}  // namespace

// png_load_bench [RUNS [PICTURE.png...]]: the pictures given, or else a
// photo-like and a spiral-like one made here.
int main(int argc, char** argv) {
  const int Runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  std::printf("truecolour pictures, medians of %d runs (target: load at most 0.6 x inflate)\n", Runs);
  PrintWhereItRuns((std::string("rows ") + RowInstructionSet() + ", inflate ISA-L's own").c_str());
  if (argc > 2) {
    for (int Arg = 2; Arg < argc; ++Arg) Measure(std::filesystem::path(argv[Arg]).filename().string(), argv[Arg], Runs);
    return 0;
  }
  MeasureMade("photo", PhotoLike(), Runs);
  MeasureMade("spiral", SpiralLike(), Runs);
  return 0;
}
