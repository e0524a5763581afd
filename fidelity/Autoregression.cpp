#include "fidelity/Autoregression.h"

Eigen::VectorXd InnovationFilter(const Eigen::VectorXd& Window, int Order) {
  const Eigen::Index Rows = Window.size() - Order;
  Eigen::MatrixXd Past(Rows, Order);
  for (int Lag = 1; Lag <= Order; ++Lag) Past.col(Lag - 1) = Window.segment(Order - Lag, Rows);
  const Eigen::VectorXd Now = Window.tail(Rows);
  // Only the lower half of the symmetric normal matrix is formed and read.
  Eigen::MatrixXd Normal = Eigen::MatrixXd::Zero(Order, Order);
  Normal.selfadjointView<Eigen::Lower>().rankUpdate(Past.transpose());
  Normal.diagonal().array() += 1e-9 * Normal.trace() / Order + 1e-9;
  const Eigen::VectorXd Coefficients =
      Normal.selfadjointView<Eigen::Lower>().ldlt().solve(Past.transpose() * Now);
  Eigen::VectorXd Filter(Order + 1);
  Filter(0) = 1;
  Filter.tail(Order) = -Coefficients;
  return Filter;
}

