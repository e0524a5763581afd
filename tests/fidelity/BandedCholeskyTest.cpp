// The banded Cholesky solve against Eigen's dense one on the same systems.
#include <gtest/gtest.h>

#include <random>

#include "fidelity/BandedCholesky.h"

namespace {

// A random symmetric matrix within Bandwidth of its diagonal, made positive
// definite by a diagonal that outweighs each row's other entries.
Eigen::MatrixXd BandedMatrix(Eigen::Index Rows, Eigen::Index Bandwidth, std::mt19937& Random) {
  std::uniform_real_distribution<double> Entry(-1, 1);
  Eigen::MatrixXd Matrix = Eigen::MatrixXd::Zero(Rows, Rows);
  for (Eigen::Index Row = 0; Row < Rows; ++Row)
    for (Eigen::Index Column = std::max<Eigen::Index>(0, Row - Bandwidth); Column < Row; ++Column)
      Matrix(Row, Column) = Matrix(Column, Row) = Entry(Random);
  for (Eigen::Index Row = 0; Row < Rows; ++Row) Matrix(Row, Row) = Matrix.row(Row).cwiseAbs().sum() + 0.5;
  return Matrix;
}

Eigen::MatrixXd LowerBand(const Eigen::MatrixXd& Matrix, Eigen::Index Bandwidth) {
  Eigen::MatrixXd Band = Eigen::MatrixXd::Zero(Bandwidth + 1, Matrix.cols());
  for (Eigen::Index Column = 0; Column < Matrix.cols(); ++Column)
    for (Eigen::Index Lag = 0; Lag <= Bandwidth && Column + Lag < Matrix.rows(); ++Lag)
      Band(Lag, Column) = Matrix(Column + Lag, Column);
  return Band;
}

}  // namespace

TEST(BandedCholesky, SolvesAsTheDenseFactorDoesAtEveryBandwidth) {
  std::mt19937 Random(7);
  for (const Eigen::Index Bandwidth : {0, 1, 5, 16, 32}) {
    const Eigen::MatrixXd Matrix = BandedMatrix(150, Bandwidth, Random);
    const Eigen::VectorXd Right = Eigen::VectorXd::LinSpaced(150, -3, 5);
    Eigen::MatrixXd Band = LowerBand(Matrix, Bandwidth);
    Eigen::VectorXd Solution = Right;
    ASSERT_TRUE(SolveBanded(Band, Solution)) << Bandwidth;
    EXPECT_LT((Solution - Matrix.llt().solve(Right)).cwiseAbs().maxCoeff(), 1e-12) << Bandwidth;
  }
}

// The grain solve's usual bandwidth takes an unrolled path; stored in a band
// one wider, whose last row is zero, the same matrix takes the general one,
// which must give the same bits.
TEST(BandedCholesky, FactorsTheUsualBandwidthAsAnyOther) {
  std::mt19937 Random(11);
  for (const Eigen::Index Rows : {10, 17, 18, 300}) {
    const Eigen::MatrixXd Matrix = BandedMatrix(Rows, 16, Random);
    const Eigen::VectorXd Right = Eigen::VectorXd::LinSpaced(Rows, -3, 5);
    Eigen::MatrixXd Usual = LowerBand(Matrix, 16), Wider = LowerBand(Matrix, 17);
    Eigen::VectorXd FromUsual = Right, FromWider = Right;
    ASSERT_TRUE(SolveBanded(Usual, FromUsual)) << Rows;
    ASSERT_TRUE(SolveBanded(Wider, FromWider)) << Rows;
    for (Eigen::Index Row = 0; Row < Rows; ++Row) ASSERT_EQ(FromUsual(Row), FromWider(Row)) << Rows << " " << Row;
    EXPECT_EQ(Usual, Wider.topRows(17)) << Rows;
  }
}

TEST(BandedCholesky, RefusesAMatrixThatIsNotPositiveDefinite) {
  Eigen::MatrixXd Matrix(3, 3);
  Matrix << 1, 2, 0, 2, 1, 0, 0, 0, 1;
  Eigen::MatrixXd Band = LowerBand(Matrix, 1);
  Eigen::VectorXd Right = Eigen::VectorXd::Ones(3);
  EXPECT_FALSE(SolveBanded(Band, Right));
}

TEST(BandedCholesky, GivesTheInversesBandFromItsFactor) {
  std::mt19937 Random(11);
  for (const Eigen::Index Bandwidth : {0, 1, 5, 16, 24}) {
    const Eigen::MatrixXd Matrix = BandedMatrix(120, Bandwidth, Random);
    Eigen::MatrixXd Band = LowerBand(Matrix, Bandwidth);
    Eigen::VectorXd Right = Eigen::VectorXd::Ones(120);
    ASSERT_TRUE(SolveBanded(Band, Right)) << Bandwidth;
    const Eigen::MatrixXd Inverse = Matrix.inverse();
    EXPECT_LT((CovarianceBand(Band) - LowerBand(Inverse, Bandwidth)).cwiseAbs().maxCoeff(), 1e-12) << Bandwidth;
  }
}
