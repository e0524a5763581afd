#pragma once
// Solving a symmetric positive definite banded system through its Cholesky
// factor, which keeps within the band (see the .cpp for why by hand).
#include <Eigen/Dense>

using TBandRows = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// Band holds the matrix's lower half by rows, one row of the band each: row
// Row's entry on column Row - Lag at Band(Row, Bandwidth - Lag), the
// diagonal last, Bandwidth = Band.cols() - 1; the places left of column 0
// are not read. Replaces Band by the factor and Right by the solution;
// false where the matrix is not positive definite, both then spoilt.
bool SolveBanded(TBandRows& Band, Eigen::VectorXd& Right);
