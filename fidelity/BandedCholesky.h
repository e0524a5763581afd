#pragma once
// Solving a symmetric positive definite banded system through its Cholesky
// factor, which keeps within the band (see the .cpp for why by hand).
#include <Eigen/Dense>

// Band holds the matrix's lower half by columns, one column of the band
// each: entry (Column + Lag, Column) at Band(Lag, Column), the diagonal in
// row 0, Bandwidth = Band.rows() - 1; the places past the last row are not
// read. Replaces Band by the factor and Right by the solution; false where
// the matrix is not positive definite, both then spoilt.
bool SolveBanded(Eigen::MatrixXd& Band, Eigen::VectorXd& Right);

// The inverse's entries within the band, stored as Band is, from the
// factor that SolveBanded leaves: Takahashi's recursion from the last
// column back, each column's entries below the diagonal from the later
// columns' and then its diagonal. For a normal matrix, the posterior
// covariance of the solution within the band.
Eigen::MatrixXd CovarianceBand(const Eigen::MatrixXd& Factor);
