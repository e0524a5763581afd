#include "fidelity/Autoregression.h"

#include <vector>

Eigen::VectorXd InnovationFilter(const Eigen::VectorXd& Window, int Order) {
  const Eigen::Index Rows = Window.size() - Order;
  const Eigen::Index Last = Window.size() - 1;
  // Entry (I, J) of the normal matrix, lags I >= J from 1 to Order, sums
  // Window(Row - I) Window(Row - J) over the rows Order .. Last. Entry
  // (I + 1, J + 1) sums the same products one sample earlier, so it follows
  // from entry (I, J) by taking the last product out and putting the one
  // before the first in: the first column's sums alone run over the window.
  Eigen::MatrixXd Normal(Order, Order);
  Eigen::VectorXd Right(Order);
  for (int Lag = 1; Lag <= Order; ++Lag) {
    Right(Lag - 1) = Window.tail(Rows).dot(Window.segment(Order - Lag, Rows));
    Normal(Lag - 1, 0) = Window.segment(Order - 1, Rows).dot(Window.segment(Order - Lag, Rows));
  }
  for (int Column = 1; Column < Order; ++Column)
    for (int Row = Column; Row < Order; ++Row)
      Normal(Row, Column) = Normal(Row - 1, Column - 1) -
                            Window(Last - Row) * Window(Last - Column) +
                            Window(Order - 1 - Row) * Window(Order - 1 - Column);
  Normal.diagonal().array() += 1e-9 * Normal.trace() / Order + 1e-9;
  // Only the lower half of the symmetric normal matrix is formed and read.
  const Eigen::VectorXd Coefficients = Normal.selfadjointView<Eigen::Lower>().ldlt().solve(Right);
  Eigen::VectorXd Filter(Order + 1);
  Filter(0) = 1;
  Filter.tail(Order) = -Coefficients;
  return Filter;
}

Eigen::VectorXd InnovationFilter(const Eigen::VectorXd& Mean, const Eigen::MatrixXd& Sigma, int Order, double& Power) {
  const Eigen::Index Length = Mean.size(), Rows = Length - Order;
  // Sums over the rows Order .. Length - 1 of x(Row - I) x(Row - J), I >= J,
  // and of their covariance: along each lag I - J a run of the band's row,
  // taken from its running sums.
  std::vector<Eigen::VectorXd> Running(static_cast<std::size_t>(Order) + 1);
  for (int Lag = 0; Lag <= Order; ++Lag) {
    Running[static_cast<std::size_t>(Lag)] = Eigen::VectorXd::Zero(Length + 1);
    if (Lag >= Sigma.rows()) continue;
    for (Eigen::Index Column = 0; Column < Length; ++Column)
      Running[static_cast<std::size_t>(Lag)](Column + 1) = Running[static_cast<std::size_t>(Lag)](Column) + Sigma(Lag, Column);
  }
  const auto Expected = [&](int I, int J) {  // I >= J, lags behind the row
    const Eigen::VectorXd& Run = Running[static_cast<std::size_t>(I - J)];
    return Mean.segment(Order - I, Rows).dot(Mean.segment(Order - J, Rows)) + Run(Length - I) - Run(Order - I);
  };
  Eigen::MatrixXd Normal(Order, Order);
  Eigen::VectorXd Right(Order);
  for (int I = 1; I <= Order; ++I) {
    Right(I - 1) = Expected(I, 0);
    for (int J = 1; J <= I; ++J) Normal(I - 1, J - 1) = Expected(I, J);
  }
  Normal.diagonal().array() += 1e-9 * Normal.trace() / Order + 1e-9;
  const Eigen::VectorXd Coefficients = Normal.selfadjointView<Eigen::Lower>().ldlt().solve(Right);
  const Eigen::MatrixXd Full = Normal.selfadjointView<Eigen::Lower>();
  Power = (Expected(0, 0) - 2 * Coefficients.dot(Right) + Coefficients.dot(Full * Coefficients)) /
          static_cast<double>(Rows);
  Eigen::VectorXd Filter(Order + 1);
  Filter(0) = 1;
  Filter.tail(Order) = -Coefficients;
  return Filter;
}
