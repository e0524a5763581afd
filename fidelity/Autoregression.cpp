#include "fidelity/Autoregression.h"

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
