// The factor L (A = L L^T) column by column: each column, once divided by
// its diagonal's root, takes its share out of the columns after it within
// the band, every share one contiguous run of the band's storage. LAPACK's
// banded Cholesky does the same through the BLAS's rank-one update, which
// the reference BLAS that Debian installs runs unvectorised, at about
// twice this one's time, and Eigen, which vectorises the runs here, has no
// banded solver; the grain solve factors thousands of these windows.
//
// Most columns of the grain solve's bands are full and as wide as its
// prior's filter. There the runs have lengths known when compiling, which
// Eigen unrolls into packet operations without the checks that runs of any
// length take, at some two thirds of the time; every element is the same
// product and difference either way, so the factor has the same bits.
#include "fidelity/BandedCholesky.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int UnrolledBandwidth = 16;

// Column's share out of the UnrolledBandwidth columns after it; Column
// points at its diagonal, Stride apart from the next column's.
template <int... Later>
void TakeOutFullColumn(double* Column, Eigen::Index Stride, std::integer_sequence<int, Later...>) {
  constexpr int Width = UnrolledBandwidth;
  const Eigen::Map<const Eigen::Matrix<double, Width + 1, 1>> Factor(Column);
  ((Eigen::Map<Eigen::Matrix<double, Width - Later, 1>>(Column + (Later + 1) * Stride) -=
    Factor(Later + 1) * Factor.template segment<Width - Later>(Later + 1)),
   ...);
}

}  // namespace

bool SolveBanded(Eigen::MatrixXd& Band, Eigen::VectorXd& Right) {
  const Eigen::Index Columns = Band.cols(), Bandwidth = Band.rows() - 1;
  const auto Below = [&](Eigen::Index Column) { return std::min(Bandwidth, Columns - 1 - Column); };
  for (Eigen::Index Column = 0; Column < Columns; ++Column) {
    const double Diagonal = Band(0, Column);
    if (!(Diagonal > 0) || !std::isfinite(Diagonal)) return false;
    Band(0, Column) = std::sqrt(Diagonal);
    const Eigen::Index Reach = Below(Column);
    Band.col(Column).segment(1, Reach) /= Band(0, Column);
    if (Reach == UnrolledBandwidth && Bandwidth == UnrolledBandwidth) {
      TakeOutFullColumn(&Band(0, Column), Band.rows(), std::make_integer_sequence<int, UnrolledBandwidth>{});
      continue;
    }
    for (Eigen::Index Later = 1; Later <= Reach; ++Later)
      Band.col(Column + Later).head(Reach - Later + 1) -=
          Band(Later, Column) * Band.col(Column).segment(Later, Reach - Later + 1);
  }
  // L y = Right, then L^T x = y, each in place.
  for (Eigen::Index Column = 0; Column < Columns; ++Column) {
    Right(Column) /= Band(0, Column);
    Right.segment(Column + 1, Below(Column)) -= Right(Column) * Band.col(Column).segment(1, Below(Column));
  }
  for (Eigen::Index Column = Columns - 1; Column >= 0; --Column)
    Right(Column) = (Right(Column) - Band.col(Column).segment(1, Below(Column)).dot(
                                         Right.segment(Column + 1, Below(Column)))) /
                    Band(0, Column);
  return true;
}

Eigen::MatrixXd CovarianceBand(const Eigen::MatrixXd& Factor) {
  const Eigen::Index Columns = Factor.cols(), Bandwidth = Factor.rows() - 1;
  Eigen::MatrixXd Sigma = Eigen::MatrixXd::Zero(Bandwidth + 1, Columns);
  Eigen::VectorXd Product(Bandwidth);
  for (Eigen::Index Column = Columns - 1; Column >= 0; --Column) {
    const Eigen::Index Reach = std::min(Bandwidth, Columns - 1 - Column);
    const double Diagonal = Factor(0, Column);
    const auto Below = Factor.col(Column).segment(1, Reach);
    // The later columns' covariance times Below, from its lower half as
    // stored: each later column's run from its diagonal down, and the same
    // run's part past the diagonal for the entries above it.
    Product.head(Reach).setZero();
    for (Eigen::Index K = 0; K < Reach; ++K) {
      const auto Run = Sigma.col(Column + 1 + K).head(Reach - K);
      Product.segment(K, Reach - K) += Below(K) * Run;
      Product(K) += Run.tail(Reach - K - 1).dot(Below.tail(Reach - K - 1));
    }
    Sigma.col(Column).segment(1, Reach) = -Product.head(Reach) / Diagonal;
    Sigma(0, Column) = 1 / (Diagonal * Diagonal) - Below.dot(Sigma.col(Column).segment(1, Reach)) / Diagonal;
  }
  return Sigma;
}
