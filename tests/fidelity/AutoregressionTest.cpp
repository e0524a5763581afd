// The autoregressive fit to a sound's expected products, against the plain
// fit and against the same sums taken row by row.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "fidelity/Autoregression.h"

namespace {

// Fits a seeded synthetic sound at order 4 with InnovationFilter. With an all-zero covariance
// band, the expected fit must agree with the plain overload in filter and in innovation power.
// With a filled band, it must agree with normal equations that the test sums row by row and solves
// densely.
constexpr int Order = 4;

// An autoregressive sound of second order, mean near 0.
Eigen::VectorXd Resonance(Eigen::Index Length) {
  std::mt19937 Random(5);
  std::normal_distribution<double> Innovation(0, 1);
  Eigen::VectorXd Sound = Eigen::VectorXd::Zero(Length);
  // The poles lie at 0.8 plus or minus 0.4i, of modulus about 0.89, so the sound rings without
  // growing.
  for (Eigen::Index At = 2; At < Length; ++At) Sound(At) = 1.6 * Sound(At - 1) - 0.8 * Sound(At - 2) + Innovation(Random);
  return Sound;
}

// A covariance band of Lags + 1 rows that falls off with the lag.
Eigen::MatrixXd FallingCovariance(Eigen::Index Length, Eigen::Index Lags) {
  Eigen::MatrixXd Sigma(Lags + 1, Length);
  // Sigma(Lag, Column) belongs to samples Column and Column + Lag: at column 100 and lag 2 it is
  // 1.1 * 0.25 = 0.275.
  for (Eigen::Index Column = 0; Column < Length; ++Column)
    for (Eigen::Index Lag = 0; Lag <= Lags; ++Lag) Sigma(Lag, Column) = (1 + 0.001 * Column) * std::pow(0.5, Lag);
  return Sigma;
}

}  // namespace

TEST(Autoregression, ExpectedFitWithoutCovarianceIsThePlainFit) {
  const Eigen::VectorXd Sound = Resonance(400);
  double Power = 0;
  const Eigen::VectorXd Expected = InnovationFilter(Sound, Eigen::MatrixXd::Zero(Order + 1, 400), Order, Power);
  const Eigen::VectorXd Plain = InnovationFilter(Sound, Order);
  EXPECT_LT((Expected - Plain).cwiseAbs().maxCoeff(), 1e-9);
  double Residual = 0;
  for (Eigen::Index Row = Order; Row < Sound.size(); ++Row) {
    // Reversed, the segment starts at Sound(Row), which meets the filter's first coefficient;
    // later coefficients meet older samples.
    const double Innovation = Plain.dot(Sound.segment(Row - Order, Order + 1).reverse());
    Residual += Innovation * Innovation;
  }
  EXPECT_NEAR(Power, Residual / (Sound.size() - Order), 1e-6);
}

TEST(Autoregression, ExpectedFitTakesTheCovarianceOfEveryRowsSamples) {
  const Eigen::Index Length = 300;
  const Eigen::VectorXd Sound = Resonance(Length);
  const Eigen::MatrixXd Sigma = FallingCovariance(Length, 2);
  const auto Covariance = [&](Eigen::Index Row, Eigen::Index Column) {
    const Eigen::Index Lag = std::abs(Row - Column);
    // The band holds lags 0 to 2 here, so samples 3 or 4 apart count as uncorrelated. The earlier
    // sample picks the column, so either order finds the same entry.
    return Lag < Sigma.rows() ? Sigma(Lag, std::min(Row, Column)) : 0.0;
  };
  // The expected products, row by row.
  Eigen::MatrixXd Products = Eigen::MatrixXd::Zero(Order + 1, Order + 1);
  for (Eigen::Index Row = Order; Row < Length; ++Row)
    for (int I = 0; I <= Order; ++I)
      for (int J = 0; J <= Order; ++J)
        Products(I, J) += Sound(Row - I) * Sound(Row - J) + Covariance(Row - I, Row - J);
  const Eigen::VectorXd Coefficients =
      Products.bottomRightCorner(Order, Order).ldlt().solve(Products.col(0).tail(Order));
  Eigen::VectorXd Filter(Order + 1);
  Filter << 1, -Coefficients;
  double Power = 0;
  const Eigen::VectorXd Fitted = InnovationFilter(Sound, Sigma, Order, Power);
  EXPECT_LT((Fitted - Filter).cwiseAbs().maxCoeff(), 1e-6);
  // This quadratic form is the squared innovation expected over all 296 rows, hence the division
  // by Length - Order.
  EXPECT_NEAR(Power, Filter.dot(Products * Filter) / (Length - Order), 1e-6);
}
