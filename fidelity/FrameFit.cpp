#include "fidelity/FrameFit.h"

#include <Eigen/Dense>
#include <algorithm>

#include "fidelity/TrackLayout.h"

namespace {

// Eight of the homography, two of the lens, and the spiral's centre and
// pitch in the true plane.
constexpr int FrameTerms = 13;
constexpr int Iterations = 12;
// A step that takes less than this share off the squared misses ends the fit.
constexpr double SettledGain = 1e-6;
// Steps for the derivatives, about a hundredth of a pixel's effect at the
// track's radius for each term.
constexpr std::array<double, FrameTerms> Steps{1e-6, 1e-6, 1e-3, 1e-6, 1e-6, 1e-3, 1e-9,
                                               1e-9, 1e-6, 1e-6, 1e-3, 1e-3, 1e-5};
// A band lies a whole number of pitches inside the outermost, within half a
// pixel where the turns were put on whole columns: against a point's miss
// of a fifth of a pixel, a place that far off weighs as much as a point.
constexpr double EvenPull = 0.4;
constexpr double SpacingHold = 1e3;
constexpr double GaugeHold = 1e3;
constexpr Eigen::Index GaugeRows = 4;
// A lens bends a picture by a few hundredths at most: against a point's
// miss of a fifth of a pixel, terms of 0.01 weigh as much as one point.
constexpr double LensPrior = 20;
constexpr Eigen::Index LensRows = 2;

struct TFit {
  TPictureFrame Frame;
  TSpiralCurves Curves;
};

double& Term(TFit& Fit, int At) {
  if (At < 8) return Fit.Frame.Homography[static_cast<std::size_t>(At)];
  switch (At) {
    case 8: return Fit.Frame.Lens.K1;
    case 9: return Fit.Frame.Lens.K2;
    case 10: return Fit.Curves.Centre.Row;
    case 11: return Fit.Curves.Centre.Column;
    default: return Fit.Curves.Pitch;
  }
}

class TFrameProblem {
 public:
  TFrameProblem(const TFit& Start, const std::vector<TCurvePoint>& Points, bool BendLens)
      : FBendLens(BendLens), FPoints(Points), FPlaces(static_cast<Eigen::Index>(Start.Curves.Places.size())),
        FRing(RingOf(Start.Curves)), FHeld(Similarity(Start.Frame)) {}

  Eigen::Index Unknowns() const { return FrameTerms + FPlaces; }
  Eigen::Index Rows() const { return Count() + HoldRows(FitTurns()) + GaugeRows + LensRows; }

  Eigen::VectorXd Misses(const TFit& Fit) const {
    const TSpiralCurves& Curves = Fit.Curves;
    Eigen::VectorXd Out(Rows());
    for (Eigen::Index At = 0; At < Count(); ++At)
      Out(At) = CurveMiss(Fit.Frame, Curves, FPoints[static_cast<std::size_t>(At)]);
    Eigen::Index Row = Count();
    if (FitTurns()) {
      const std::vector<double>& P = Curves.Places;
      for (int Turn = 1; Turn + 1 < TurnCount; ++Turn)
        Out(Row++) = EvenPull * (P[Turn] - P[0] + Turn * Curves.Pitch);
      Out(Row++) = SpacingHold * (P[0] - P[TurnCount - 1] - (TurnCount - 1) * Curves.Pitch);
    }
    // The scale and turn held by what they move the ring's outer edge.
    const std::array<double, 4> Now = Similarity(Fit.Frame);
    Out(Row++) = GaugeHold * FRing.Outer * (Now[0] - FHeld[0]);
    Out(Row++) = GaugeHold * FRing.Outer * (Now[1] - FHeld[1]);
    Out(Row++) = GaugeHold * (Now[2] - FHeld[2]);
    Out(Row++) = GaugeHold * (Now[3] - FHeld[3]);
    Out(Row++) = LensPrior * Fit.Frame.Lens.K1;
    Out(Row) = LensPrior * Fit.Frame.Lens.K2;
    return Out;
  }

  Eigen::MatrixXd Jacobian(const TFit& Fit, const Eigen::VectorXd& Base) const {
    Eigen::MatrixXd J = Eigen::MatrixXd::Zero(Rows(), Unknowns());
    for (int At = 0; At < FrameTerms; ++At) {
      if (!FBendLens && IsLensTerm(At)) continue;
      TFit Moved = Fit;
      Term(Moved, At) += Steps[At];
      J.col(At) = (Misses(Moved) - Base) / Steps[At];
    }
    for (Eigen::Index At = 0; At < Count(); ++At) J(At, FrameTerms + FPoints[static_cast<std::size_t>(At)].Place) = -1;
    Eigen::Index Row = Count();
    if (FitTurns()) {
      for (int Turn = 1; Turn + 1 < TurnCount; ++Turn, ++Row) {
        J(Row, FrameTerms + Turn) = EvenPull;
        J(Row, FrameTerms) = -EvenPull;
      }
      J(Row, FrameTerms) = SpacingHold;
      J(Row, FrameTerms + TurnCount - 1) = -SpacingHold;
    }
    return J;
  }

 private:
  struct TRing {
    TPoint Centre;
    double Inner, Outer;
  };
  static TRing RingOf(const TSpiralCurves& Curves) {
    const auto [Least, Most] = std::minmax_element(Curves.Places.begin(), Curves.Places.end());
    return {Curves.Centre, std::max(1.0, *Least - Curves.Pitch), *Most + Curves.Pitch};
  }
  static Eigen::Index HoldRows(bool Turns) { return Turns ? TurnCount - 1 : 0; }
  Eigen::Index Count() const { return static_cast<Eigen::Index>(FPoints.size()); }
  bool FitTurns() const { return FPlaces == TurnCount; }
  std::array<double, 4> Similarity(const TPictureFrame& Frame) const {
    return NearestSimilarity(Frame, FRing.Centre, FRing.Inner, FRing.Outer);
  }

  static bool IsLensTerm(int At) { return At == 8 || At == 9; }

  bool FBendLens;
  const std::vector<TCurvePoint>& FPoints;
  Eigen::Index FPlaces;
  TRing FRing;
  std::array<double, 4> FHeld;
};

TFit Stepped(TFit Fit, const Eigen::VectorXd& Step) {
  for (int At = 0; At < FrameTerms; ++At) Term(Fit, At) += Step(At);
  for (std::size_t Place = 0; Place < Fit.Curves.Places.size(); ++Place)
    Fit.Curves.Places[Place] += Step(FrameTerms + static_cast<Eigen::Index>(Place));
  return Fit;
}

}  // namespace

double CurveMiss(const TPictureFrame& Frame, const TSpiralCurves& Curves, const TCurvePoint& Point) {
  const TPoint True = Frame.TrueOf(Point.Picture);
  const double Radius = std::hypot(True.Row - Curves.Centre.Row, True.Column - Curves.Centre.Column);
  const double Fall = Point.FallsWithTurn
      ? TurnFraction(Curves.StartBearing, BearingOf(Curves.Centre, True.Row, True.Column)) * Curves.Pitch
      : 0;
  return Radius - (Curves.Places[static_cast<std::size_t>(Point.Place)] - Fall);
}

TPictureFrame FitFrame(const TPictureFrame& Frame, TSpiralCurves& Curves, const std::vector<TCurvePoint>& Points,
                       bool BendLens) {
  TFit Fit{Frame, Curves};
  const TFrameProblem Problem(Fit, Points, BendLens);
  Eigen::VectorXd Misses = Problem.Misses(Fit);
  double Damping = 1e-3;
  for (int Iteration = 0; Iteration < Iterations; ++Iteration) {
    const Eigen::MatrixXd J = Problem.Jacobian(Fit, Misses);
    Eigen::MatrixXd Normal = J.transpose() * J;
    const Eigen::VectorXd Gradient = J.transpose() * Misses;
    Normal.diagonal() += Damping * Normal.diagonal().cwiseMax(1e-12);
    const TFit Trial = Stepped(Fit, Normal.ldlt().solve(-Gradient));
    const Eigen::VectorXd TrialMisses = Problem.Misses(Trial);
    if (TrialMisses.allFinite() && TrialMisses.squaredNorm() < Misses.squaredNorm()) {
      const bool Settled = TrialMisses.squaredNorm() > (1 - SettledGain) * Misses.squaredNorm();
      Fit = Trial;
      Misses = TrialMisses;
      Damping = std::max(1e-9, Damping / 10);
      if (Settled) break;
    } else {
      Damping *= 10;
    }
  }
  Curves = Fit.Curves;
  return Fit.Frame;
}

TPictureFrame RefineFrame(const TPictureFrame& Frame, const TMeasuredGeometry& Spiral,
                          const std::vector<TBandSighting>& Seen) {
  std::vector<TCurvePoint> Points;
  for (const TBandSighting& Sighting : Seen) Points.push_back({Frame.PictureOf(Sighting.Seen), Sighting.Turn, true});
  TSpiralCurves Curves{Spiral.Centre, Spiral.PixelsPerTurn, Spiral.StartBearing,
                       std::vector<double>(Spiral.TurnMiddles.begin(), Spiral.TurnMiddles.end()), true};
  return FitFrame(Frame, Curves, Points, true);
}

TLens UnbentLens(const TRasterView& Picture) {
  TLens Lens;
  Lens.Centre = {(Picture.Height - 1) / 2.0, (Picture.Width - 1) / 2.0};
  Lens.Radius = std::min(Picture.Height, Picture.Width) / 2.0;
  return Lens;
}
