/*
 * Carries points both ways between the plane where the spiral is true and the picture. Going out,
 * a point passes the homography and then the lens; coming back, the lens is undone first, so the
 * two orders must stay mirrored. The ring functions send sample points through the outward map and
 * fit a similarity to the results, for its terms or its largest miss.
 */
#include "fidelity/PictureFrame.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The lens is undone by a fixed-point step: its bend is a few hundredths,
// so each step gains two decimal places.
constexpr int UnbendSteps = 8;
constexpr double UnbentWithin = 1e-9;  // pixels
constexpr int RingBearings = 64, RingRadii = 5;

}  // namespace

TPoint TLens::Bent(const TPoint& Point) const {
  const double Down = Point.Row - Centre.Row, Across = Point.Column - Centre.Column;
  const double Q = (Down * Down + Across * Across) / (Radius * Radius);
  const double Factor = 1 + Q * (K1 + K2 * Q);
  return {Centre.Row + Down * Factor, Centre.Column + Across * Factor};
}

// Adds to the guess whatever its bent image still misses by, starting from the bent point itself.
// With Radius 100, K1 0.02, K2 0 and a point 102 from the centre, the guesses run 102, 99.878,
// 100.007 towards 100.
TPoint TLens::Unbent(const TPoint& Point) const {
  TPoint Guess = Point;
  for (int Step = 0; Step < UnbendSteps && (K1 != 0 || K2 != 0); ++Step) {
    const TPoint Seen = Bent(Guess);
    const double Down = Point.Row - Seen.Row, Across = Point.Column - Seen.Column;
    Guess.Row += Down;
    Guess.Column += Across;
    // Tested after the correction is added, so the last one counts too.
    if (std::abs(Down) + std::abs(Across) < UnbentWithin) break;
  }
  return Guess;
}

TPoint TPictureFrame::PictureOf(const TPoint& True) const {
  const auto& H = Homography;
  const double W = H[6] * True.Row + H[7] * True.Column + H[8];
  return Lens.Bent({(H[0] * True.Row + H[1] * True.Column + H[2]) / W,
                    (H[3] * True.Row + H[4] * True.Column + H[5]) / W});
}

TPoint TPictureFrame::TrueOf(const TPoint& Picture) const { return TTrueOfPicture(*this)(Picture); }

TTrueOfPicture::TTrueOfPicture(const TPictureFrame& Frame) : FLens(Frame.Lens) {
  // Eigen stores by columns unless told otherwise; without RowMajor the nine entries would be read
  // transposed.
  const Eigen::Matrix3d Inverse = Eigen::Map<const Eigen::Matrix<double, 3, 3, Eigen::RowMajor>>(
                                      Frame.Homography.data()).inverse();
  Eigen::Map<Eigen::Matrix<double, 3, 3, Eigen::RowMajor>>(FInverse.data()) = Inverse;
}

TPoint TTrueOfPicture::operator()(const TPoint& Picture) const {
  const TPoint Flat = FLens.Unbent(Picture);
  const auto& H = FInverse;
  // The inverse's last entry need not be 1; dividing by W takes out that common scale.
  const double W = H[6] * Flat.Row + H[7] * Flat.Column + H[8];
  return {(H[0] * Flat.Row + H[1] * Flat.Column + H[2]) / W, (H[3] * Flat.Row + H[4] * Flat.Column + H[5]) / W};
}

namespace {

struct TRingFit {
  Eigen::MatrixXd Design;
  Eigen::VectorXd Target;
};

// The ring's points, and where Frame puts them, as a least-squares problem
// for the similarity's four terms.
TRingFit RingFit(const TPictureFrame& Frame, const TPoint& Centre, double Inner, double Outer) {
  TRingFit Fit{Eigen::MatrixXd(2 * RingBearings * RingRadii, 4), Eigen::VectorXd(2 * RingBearings * RingRadii)};
  Eigen::Index Row = 0;
  for (int Bearing = 0; Bearing < RingBearings; ++Bearing)
    for (int Step = 0; Step < RingRadii; ++Step, Row += 2) {
      // Both rims are included: 100 to 200 gives radii 100, 125, 150, 175 and 200.
      const double Radius = Inner + (Outer - Inner) * Step / (RingRadii - 1);
      const TPoint True = PolarPoint(Centre, 360.0 * Bearing / RingBearings, Radius);
      const TPoint Picture = Frame.PictureOf(True);
      // Each point gives two equations that share the unknowns a, b, c, d, in that column order.
      Fit.Design.row(Row) << True.Row, -True.Column, 1, 0;
      Fit.Design.row(Row + 1) << True.Column, True.Row, 0, 1;
      Fit.Target(Row) = Picture.Row;
      Fit.Target(Row + 1) = Picture.Column;
    }
  return Fit;
}

}  // namespace

std::array<double, 4> NearestSimilarity(const TPictureFrame& Frame, const TPoint& Centre, double Inner,
                                        double Outer) {
  const TRingFit Fit = RingFit(Frame, Centre, Inner, Outer);
  const Eigen::Vector4d Terms = Fit.Design.colPivHouseholderQr().solve(Fit.Target);
  return {Terms(0), Terms(1), Terms(2), Terms(3)};
}

double DepartureFromSimilarity(const TPictureFrame& Frame, const TPoint& Centre, double Inner, double Outer) {
  const TRingFit Fit = RingFit(Frame, Centre, Inner, Outer);
  const Eigen::VectorXd Misses = Fit.Design * Fit.Design.colPivHouseholderQr().solve(Fit.Target) - Fit.Target;
  double Farthest = 0;
  // Misses alternate row and column, so each step of two takes one point's pair and hypot makes it
  // a distance.
  for (Eigen::Index At = 0; At < Misses.size(); At += 2)
    Farthest = std::max(Farthest, std::hypot(Misses(At), Misses(At + 1)));
  return Farthest;
}
