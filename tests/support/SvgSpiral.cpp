/*
 * Writes sound samples as SVG text and has rsvg-convert render such a file to PNG. Each sample
 * index is split into a turn and a position within it, which TSpiralPlace maps to a radius and
 * then to points, and four of these corners make one filled path.
 */
#include "SvgSpiral.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "ExternalTool.h"

namespace {

constexpr std::int64_t TurnLength = 11025;
// 30.625 samples a degree, so 360 degrees take exactly the 11025 samples of TurnLength; the two
// must change together.
constexpr double SamplesPerDegree = 22050.0 / 720.0;
// Over one turn this adds up to 458/39, about 11.744 pixels, the same step Middle takes from turn
// to turn, so unrounded turns join without a jump.
constexpr double InwardPerSample = 916.0 / 39.0 / 22050.0;

struct TSvgPoint {
  double X, Y;
};

class TSpiralPlace {
 public:
  TSpiralPlace(const TSpiralLayout& Layout, TTurns Turns) : FLayout(Layout), FTurns(Turns) {}

  // The band's middle at fractional position Position of turn Track.
  double Middle(std::int64_t Track, double Position) const {
    const double Outermost = 954 + (FLayout.TrackWidth - 1) / 2.0;
    const double TurnStep = Track * 458.0 / 39.0;
    // Whole turns start on whole-pixel steps: turn 1 starts 12 pixels in rather than 11.744, turn
    // 2 starts 23 rather than 23.487.
    const double Start = FTurns == TTurns::Whole ? std::round(TurnStep) : TurnStep;
    return Outermost - Start - Position * InwardPerSample;
  }

  // SVG's user units are pixels, (0, 0) the top left corner of the top left
  // pixel, so a pixel's centre lies half a unit in.
  TSvgPoint At(double Position, double Radius) const {
    // Position 0 points right of the centre, and the bearing falls as Position grows, so the
    // spiral runs anticlockwise as shown.
    const double Bearing = (90 - Position / SamplesPerDegree) * std::numbers::pi / 180;
    return {FLayout.CentreColumn + 0.5 + Radius * std::sin(Bearing),
            FLayout.CentreRow + 0.5 - Radius * std::cos(Bearing)};
  }

 private:
  TSpiralLayout FLayout;
  TTurns FTurns;
};

void AddPoint(std::string& Path, char Command, const TSvgPoint& Point) {
  char Text[48];
  std::snprintf(Text, sizeof Text, "%c%.3f %.3f", Command, Point.X, Point.Y);
  Path += Text;
}

std::string GreyColour(int Grey) {
  // Holds exactly the hash, six digits and the terminator, so Grey must stay within 0 to 255.
  char Text[8];
  std::snprintf(Text, sizeof Text, "#%02x%02x%02x", Grey, Grey, Grey);
  return Text;
}

}  // namespace

void WriteSvgSpiral(std::span<const std::uint8_t> Samples, const TSpiralLayout& Layout, TTurns Turns,
                    const std::filesystem::path& SvgFile) {
  const TSpiralPlace Place(Layout, Turns);
  const double HalfWidth = Layout.TrackWidth / 2.0;
  std::ofstream Svg(SvgFile, std::ios::binary);
  Svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Layout.Width << "\" height=\""
      << Layout.Height << "\" viewBox=\"0 0 " << Layout.Width << " " << Layout.Height << "\">\n"
      << "<rect width=\"" << Layout.Width << "\" height=\"" << Layout.Height << "\" fill=\""
      << GreyColour(BackgroundGrey) << "\"/>\n"
      << "<circle cx=\"" << Layout.CentreColumn + 0.5 << "\" cy=\"" << Layout.CentreRow + 0.5
      << "\" r=\"" << DiscRadius << "\" fill=\"#000000\"/>\n";
  // A path for each sample, in the order of the samples.
  std::string Path;
  for (std::size_t At = 0; At < Samples.size(); ++At) {
    const std::int64_t Track = static_cast<std::int64_t>(At) / TurnLength;
    const double Position = static_cast<double>(static_cast<std::int64_t>(At) % TurnLength);
    // Position 0 reaches back to -0.5, the same ray as 11024.5 of the turn before.
    const double Before = Position - 0.5, After = Position + 0.5;
    Path.clear();
    AddPoint(Path, 'M', Place.At(Before, Place.Middle(Track, Before) - HalfWidth));
    AddPoint(Path, 'L', Place.At(Before, Place.Middle(Track, Before) + HalfWidth));
    AddPoint(Path, 'L', Place.At(After, Place.Middle(Track, After) + HalfWidth));
    AddPoint(Path, 'L', Place.At(After, Place.Middle(Track, After) - HalfWidth));
    // Clipping at 235 keeps the sum within two hex digits: sample 0 gives grey 20, sample 255
    // gives 255.
    Svg << "<path fill=\"" << GreyColour(std::min<int>(Samples[At], 235) + 20) << "\" d=\"" << Path << "Z\"/>\n";
  }
  Svg << "</svg>\n";
  // Stream failures stick, so this one check also covers a failed open and the earlier writes.
  if (!Svg.flush()) throw std::runtime_error("cannot write " + SvgFile.string());
}

void RenderSvg(const std::filesystem::path& SvgFile, const TSpiralLayout& Layout,
               const std::filesystem::path& PngFile) {
  // --unlimited: the paths' data runs to megabytes, past the lookahead that
  // librsvg's XML parser otherwise allows itself.
  RunTool(RSVG_CONVERT, {"--unlimited", "--width", std::to_string(Layout.Width), "--height",
                         std::to_string(Layout.Height), "--output", PngFile.string(),
                         SvgFile.string()});
}
