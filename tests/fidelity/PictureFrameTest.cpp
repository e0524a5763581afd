// The frame of a photograph: its map and inverse, and its fit to points of
// a spiral seen through a known camera off the axis with a bending lens.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cmath>
#include <vector>

#include "fidelity/FrameFit.h"
#include "fidelity/PictureFrame.h"
#include "fidelity/TrackLayout.h"

namespace {

constexpr TPoint Centre{1024, 1024};
constexpr double Pitch = DrawnPixelsPerTurn, Outermost = 956;

// A camera a few degrees off the axis (the top drawn in by some 2 %), and a
// barrel lens.
TPictureFrame Camera() {
  TPictureFrame Frame;
  Frame.Homography = {0.96, -0.008, 20, -0.027, 0.955, 40, -2.4e-5, -5e-6, 1};
  Frame.Lens = {{1023.5, 1023.5}, 1024, -0.012, 0.003};
  return Frame;
}

TPoint OnBand(int Turn, double Bearing) {
  return PolarPoint(Centre, Bearing, Outermost - Turn * Pitch - TurnFraction(DrawnStartBearing, Bearing) * Pitch);
}

TEST(PictureFrame, TakesEveryPointBackWhereItCameFrom) {
  const TPictureFrame Frame = Camera();
  for (double Radius : {0.0, 300.0, 700.0, 1000.0})
    for (double Bearing = 0; Bearing < 360; Bearing += 30) {
      const TPoint True = PolarPoint(Centre, Bearing, Radius);
      const TPoint Back = Frame.TrueOf(Frame.PictureOf(True));
      EXPECT_NEAR(Back.Row, True.Row, 1e-6);
      EXPECT_NEAR(Back.Column, True.Column, 1e-6);
    }
}

TEST(PictureFrame, TellsACameraFromAResize) {
  TPictureFrame Resized;
  Resized.Homography = {0.92 * std::cos(0.1), -0.92 * std::sin(0.1), 30, 0.92 * std::sin(0.1), 0.92 * std::cos(0.1), -12,
                        0, 0, 1};
  EXPECT_LT(DepartureFromSimilarity(Resized, Centre, 480, 960), 1e-9);
  EXPECT_GT(DepartureFromSimilarity(Camera(), Centre, 480, 960), 5);
}

// The bands' middles seen through the camera, fitted from a first frame
// that knows nothing of the lens and has the camera's tilt a tenth wrong,
// in as many rounds as the decoder takes: every band must come back onto a
// spiral, a pitch apart, and the whole true plane must be the drawn one
// resized, turned and moved. The bands hold the frame across the track far
// more surely than along it, where a pixel is what they hold it to.
TEST(FrameFit, FindsTheCameraFromTheBands) {
  const TPictureFrame Truth = Camera();
  std::vector<TCurvePoint> Points;
  for (int Turn = 0; Turn < TurnCount; ++Turn)
    for (double Bearing = 3; Bearing < 357; Bearing += 5.5)
      Points.push_back({Truth.PictureOf(OnBand(Turn, Bearing)), Turn, true});
  TPictureFrame Start = Truth;
  Start.Lens.K1 = Start.Lens.K2 = 0;
  Start.Homography[6] *= 0.9;
  Start.Homography[7] *= 0.9;
  TSpiralCurves Curves{Centre, Pitch, DrawnStartBearing, std::vector<double>(TurnCount), true};
  for (int Turn = 0; Turn < TurnCount; ++Turn) Curves.Places[static_cast<std::size_t>(Turn)] = Outermost - Turn * Pitch;
  TPictureFrame Fitted = Start;
  for (int Round = 0; Round < 3; ++Round) Fitted = FitFrame(Fitted, Curves, Points, true);
  double Worst = 0;
  for (const TCurvePoint& Point : Points) {
    const TPoint True = Fitted.TrueOf(Point.Picture);
    const double Radius = std::hypot(True.Row - Curves.Centre.Row, True.Column - Curves.Centre.Column);
    const double Fall = TurnFraction(Curves.StartBearing, BearingOf(Curves.Centre, True.Row, True.Column)) * Curves.Pitch;
    Worst = std::max(Worst, std::abs(Radius - (Curves.Places[static_cast<std::size_t>(Point.Place)] - Fall)));
  }
  EXPECT_LT(Worst, 0.05);
  for (int Turn = 1; Turn < TurnCount; ++Turn)
    EXPECT_NEAR(Curves.Places[static_cast<std::size_t>(Turn) - 1] - Curves.Places[static_cast<std::size_t>(Turn)],
                Curves.Pitch, 0.05);
  // Along the bands too, to within a pixel anywhere on the track.
  Eigen::MatrixXd Design(0, 4);
  Eigen::VectorXd Target(0);
  for (double Radius = 480; Radius <= 960; Radius += 80)
    for (double Bearing = 0; Bearing < 360; Bearing += 10) {
      const TPoint Drawn = PolarPoint(Centre, Bearing, Radius);
      const TPoint Seen = Fitted.TrueOf(Truth.PictureOf(Drawn));
      const Eigen::Index Row = Design.rows();
      Design.conservativeResize(Row + 2, 4);
      Target.conservativeResize(Row + 2);
      Design.row(Row) << Drawn.Row, -Drawn.Column, 1, 0;
      Design.row(Row + 1) << Drawn.Column, Drawn.Row, 0, 1;
      Target(Row) = Seen.Row;
      Target(Row + 1) = Seen.Column;
    }
  const Eigen::VectorXd Misses = Design * Design.colPivHouseholderQr().solve(Target) - Target;
  EXPECT_LT(Misses.cwiseAbs().maxCoeff(), 1.0);
}

}  // namespace
