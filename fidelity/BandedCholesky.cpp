// The factor L (A = L L^T) row by row, each entry one dot product of two
// rows of the band, then the two triangular solves. LAPACK's banded
// Cholesky does the same through a rank-one update per column, which the
// reference BLAS that Debian installs runs at about eight instructions per
// multiply-add, and Eigen has no banded solver; the grain solve factors
// thousands of these windows. The dot products run in four sums at once,
// which the processor overlaps.
#include "fidelity/BandedCholesky.h"

#include <algorithm>
#include <cmath>

namespace {

double Dot(const double* One, const double* Other, Eigen::Index Length) {
  double Sums[4] = {0, 0, 0, 0};
  Eigen::Index At = 0;
  for (; At + 4 <= Length; At += 4)
    for (int Lane = 0; Lane < 4; ++Lane) Sums[Lane] += One[At + Lane] * Other[At + Lane];
  for (; At < Length; ++At) Sums[0] += One[At] * Other[At];
  return (Sums[0] + Sums[1]) + (Sums[2] + Sums[3]);
}

}  // namespace

bool SolveBanded(TBandRows& Band, Eigen::VectorXd& Right) {
  const Eigen::Index Rows = Band.rows(), Bandwidth = Band.cols() - 1;
  // Where row Row keeps its entry of column Column.
  const auto Entry = [&Band, Bandwidth](Eigen::Index Row, Eigen::Index Column) {
    return &Band(Row, Bandwidth - (Row - Column));
  };
  for (Eigen::Index Row = 0; Row < Rows; ++Row) {
    const Eigen::Index First = std::max<Eigen::Index>(0, Row - Bandwidth);
    for (Eigen::Index Column = First; Column < Row; ++Column)
      *Entry(Row, Column) =
          (*Entry(Row, Column) - Dot(Entry(Row, First), Entry(Column, First), Column - First)) /
          *Entry(Column, Column);
    const double Rest = *Entry(Row, Row) - Dot(Entry(Row, First), Entry(Row, First), Row - First);
    if (!(Rest > 0) || !std::isfinite(Rest)) return false;
    *Entry(Row, Row) = std::sqrt(Rest);
  }
  // L y = Right, then L^T x = y, each in place.
  for (Eigen::Index Row = 0; Row < Rows; ++Row) {
    const Eigen::Index First = std::max<Eigen::Index>(0, Row - Bandwidth);
    Right(Row) = (Right(Row) - Dot(Entry(Row, First), &Right(First), Row - First)) / *Entry(Row, Row);
  }
  for (Eigen::Index Row = Rows - 1; Row >= 0; --Row) {
    const Eigen::Index First = std::max<Eigen::Index>(0, Row - Bandwidth);
    Right(Row) /= *Entry(Row, Row);
    const double* Factor = Entry(Row, First);
    for (Eigen::Index Column = First; Column < Row; ++Column) Right(Column) -= Right(Row) * Factor[Column - First];
  }
  return true;
}
