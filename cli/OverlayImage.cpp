/*
 * Makes a dimmed grey copy of the picture and paints the estimated spiral over it. OverlayImage
 * walks the band middles, the start ray and the centre's cross in the true plane, and TCanvas
 * takes each point through the report's picture frame to a pixel, so the marks follow a tilted or
 * bent photograph. Later marks cover earlier ones, which leaves the cross on top.
 */
#include "cli/OverlayImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "fidelity/BandFit.h"

namespace {

using TColour = std::array<std::uint8_t, 3>;
constexpr TColour BandGreen{0, 230, 0}, StartBlue{40, 90, 255}, CentreRed{255, 0, 0};
constexpr double MarkStep = 0.5;   // pixels between marks along a curve
constexpr int CrossReach = 12;     // pixels of each arm of the centre's cross
// The picture under the marks, dimmed so that they stand out.
constexpr double Dimmed = 0.6;

class TCanvas {
 public:
  TCanvas(const TRasterView& Picture, const TPictureFrame& Frame) : FFrame(Frame) {
    FImage.Width = static_cast<std::uint32_t>(Picture.Width);
    FImage.Height = static_cast<std::uint32_t>(Picture.Height);
    FImage.BitDepth = 8;
    FImage.ColourType = 2;
    FImage.Pixels.reserve(3 * static_cast<std::size_t>(Picture.Width) * static_cast<std::size_t>(Picture.Height));
    for (std::int32_t Row = 0; Row < Picture.Height; ++Row)
      for (std::int32_t Column = 0; Column < Picture.Width; ++Column)
        FImage.Pixels.insert(FImage.Pixels.end(), 3,
                             static_cast<std::uint8_t>(std::lround(Dimmed * LuminanceAt(Picture, Row, Column))));
  }

  // Marks the picture's pixel under the true plane's point At.
  void Mark(const TPoint& At, const TColour& Colour) {
    const TPoint Seen = FFrame.PictureOf(At);
    const double Row = std::round(Seen.Row), Column = std::round(Seen.Column);
    // Tested while still floating point: a negative or NaN position fails here, before a cast to
    // an unsigned type that would be undefined for it.
    if (!(Row >= 0 && Column >= 0 && Row < FImage.Height && Column < FImage.Width)) return;
    const std::size_t At3 = 3 * (static_cast<std::size_t>(Row) * FImage.Width + static_cast<std::size_t>(Column));
    std::copy(Colour.begin(), Colour.end(), FImage.Pixels.begin() + static_cast<std::ptrdiff_t>(At3));
  }

  TPngImage Take() { return std::move(FImage); }

 private:
  // Held by reference, so the report it belongs to must outlive the canvas.
  const TPictureFrame& FFrame;
  TPngImage FImage;
};

}  // namespace

TPngImage OverlayImage(const TRasterView& Picture, const TFidelityReport& Report) {
  const TMeasuredGeometry& Spiral = Report.Model.Frame;
  TCanvas Canvas(Picture, Report.PictureFrame);
  for (int Turn = 0; Turn < TurnCount; ++Turn) {
    const double Middle = Spiral.TurnMiddles[static_cast<std::size_t>(Turn)];
    // The circumference over the step, so that neighbouring marks lie about half a pixel apart and
    // leave no gaps: a radius of 100 gives 1256 marks.
    const int Marks = static_cast<int>(2 * std::numbers::pi * Middle / MarkStep);
    for (int At = 0; At < Marks; ++At) {
      const double Fraction = static_cast<double>(At) / Marks;
      Canvas.Mark(PolarPoint(Spiral.Centre, Spiral.StartBearing - 360 * Fraction, Spiral.MiddleAt(Turn, Fraction)),
                  BandGreen);
    }
  }
  for (double Radius = InnerTrackRadius(Spiral); Radius <= OuterTrackRadius(Spiral); Radius += MarkStep)
    Canvas.Mark(PolarPoint(Spiral.Centre, Spiral.StartBearing, Radius), StartBlue);
  for (int Arm = -CrossReach; Arm <= CrossReach; ++Arm) {
    Canvas.Mark({Spiral.Centre.Row + Arm, Spiral.Centre.Column}, CentreRed);
    Canvas.Mark({Spiral.Centre.Row, Spiral.Centre.Column + Arm}, CentreRed);
  }
  return Canvas.Take();
}
