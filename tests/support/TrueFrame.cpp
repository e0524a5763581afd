#include "TrueFrame.h"

#include <cmath>
#include <numbers>

namespace {

TPicturePoint Projected(const Eigen::Matrix3d& Homography, double Row, double Column) {
  const Eigen::Vector3d To = Homography * Eigen::Vector3d(Row, Column, 1);
  return {To(0) / To(2), To(1) / To(2)};
}

double LensFactor(const TTrueLens& Lens, double Rho) { return 1 + Lens.K1 * Rho * Rho; }

// The lens-free point a damaged picture point shows.
TPicturePoint LensUndone(const TTrueLens& Lens, double Row, double Column) {
  const double Down = Row - Lens.Centre.Row, Across = Column - Lens.Centre.Column;
  const double Factor = LensFactor(Lens, std::hypot(Down, Across) / Lens.Radius);
  return {Lens.Centre.Row + Down * Factor, Lens.Centre.Column + Across * Factor};
}

// Where the lens puts a lens-free point: the rho with rho (1 + K1 rho^2) the
// point's own, by Newton's method from the point's own rho (a fixed count of
// steps, far more than the lenses of the family need to reach the last bit).
TPicturePoint LensDone(const TTrueLens& Lens, double Row, double Column) {
  const double Down = Row - Lens.Centre.Row, Across = Column - Lens.Centre.Column;
  const double Wanted = std::hypot(Down, Across) / Lens.Radius;
  if (Wanted == 0) return {Row, Column};
  double Rho = Wanted;
  for (int Step = 0; Step < 30; ++Step)
    Rho -= (Rho * LensFactor(Lens, Rho) - Wanted) / (1 + 3 * Lens.K1 * Rho * Rho);
  const double Shrink = Rho / Wanted;
  return {Lens.Centre.Row + Down * Shrink, Lens.Centre.Column + Across * Shrink};
}

}  // namespace

TPicturePoint TTrueFrame::PictureOf(double Row, double Column) const {
  const TPicturePoint LensFree = Projected(Homography, Row, Column);
  return Lens.K1 == 0 ? LensFree : LensDone(Lens, LensFree.Row, LensFree.Column);
}

TPicturePoint TTrueFrame::DrawnOf(double Row, double Column) const {
  const TPicturePoint LensFree = Lens.K1 == 0 ? TPicturePoint{Row, Column} : LensUndone(Lens, Row, Column);
  return Projected(Homography.inverse(), LensFree.Row, LensFree.Column);
}

Eigen::Matrix3d HomographyThrough(const std::array<TPicturePoint, 4>& From,
                                  const std::array<TPicturePoint, 4>& To) {
  // h22 = 1; each pair gives two rows of x' (h20 x + h21 y + 1) = h00 x + h01 y + h02.
  Eigen::Matrix<double, 8, 8> System = Eigen::Matrix<double, 8, 8>::Zero();
  Eigen::Matrix<double, 8, 1> Wanted;
  for (int Pair = 0; Pair < 4; ++Pair) {
    const double X = From[Pair].Row, Y = From[Pair].Column;
    const double ToX = To[Pair].Row, ToY = To[Pair].Column;
    System.row(2 * Pair) << X, Y, 1, 0, 0, 0, -ToX * X, -ToX * Y;
    System.row(2 * Pair + 1) << 0, 0, 0, X, Y, 1, -ToY * X, -ToY * Y;
    Wanted(2 * Pair) = ToX;
    Wanted(2 * Pair + 1) = ToY;
  }
  const Eigen::Matrix<double, 8, 1> H = System.fullPivLu().solve(Wanted);
  Eigen::Matrix3d Homography;
  Homography << H(0), H(1), H(2), H(3), H(4), H(5), H(6), H(7), 1;
  return Homography;
}

Eigen::Matrix3d Resizing(double ScaleDown, double ScaleAcross) {
  Eigen::Matrix3d Resize;
  Resize << ScaleDown, 0, (ScaleDown - 1) / 2, 0, ScaleAcross, (ScaleAcross - 1) / 2, 0, 0, 1;
  return Resize;
}

// Clockwise as shown: rows grow downwards, so the column axis turns towards
// the row axis.
Eigen::Matrix3d Turning(double Degrees, TPicturePoint Centre) {
  const double Angle = Degrees * std::numbers::pi / 180;
  const double Cos = std::cos(Angle), Sin = std::sin(Angle);
  Eigen::Matrix3d Turn;
  Turn << Cos, Sin, 0, -Sin, Cos, 0, 0, 0, 1;
  return Moving(Centre.Row, Centre.Column) * Turn * Moving(-Centre.Row, -Centre.Column);
}

Eigen::Matrix3d Moving(double Rows, double Columns) {
  Eigen::Matrix3d Move;
  Move << 1, 0, Rows, 0, 1, Columns, 0, 0, 1;
  return Move;
}
