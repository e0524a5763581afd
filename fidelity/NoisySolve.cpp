// The most probable sound behind a grainy reading.
//
// Model: each band pixel holds its sample plus independent normal grain of
// the measured sigma, so a sample read from n pixels carries grain of
// variance sigma^2 / n, and a filled one carries no information. Over a
// window of a few hundred samples the sound is an autoregressive process of
// order 32 with normal innovations. The most probable sound then minimises
//   sum over samples  n (y - s)^2 / sigma^2  +  sum over rows  e(s)^2 / q,
// e the innovations the filter leaves and q their variance: a banded,
// positive definite linear system, solved by a sparse Cholesky factorisation
// in windows of 512 samples with 192 on each side for context. The filter is
// fitted first to the reading itself (q is its residual less the grain it
// passes), then once more to the first estimate.
#include "fidelity/NoisySolve.h"

#include <Eigen/Sparse>
#include <algorithm>

#include "fidelity/Autoregression.h"

namespace {

constexpr int Order = 32;
constexpr std::ptrdiff_t BlockLength = 512;
constexpr std::ptrdiff_t Context = 192;
constexpr int Refits = 2;
constexpr double LeastInnovationShare = 0.02;  // of the residual, so q stays positive

// The innovations' mean square that Filter leaves over Window.
double ResidualPower(const Eigen::VectorXd& Window, const Eigen::VectorXd& Filter) {
  double Sum = 0;
  const Eigen::Index Rows = Window.size() - Order;
  for (Eigen::Index Row = Order; Row < Window.size(); ++Row) {
    const double Innovation = Filter.dot(Window.segment(Row - Order, Order + 1).reverse());
    Sum += Innovation * Innovation;
  }
  return Sum / static_cast<double>(Rows);
}

// Entry (At, At - Lag) of the innovations' normal matrix: the sum over the
// rows whose filter reaches both samples. Away from the window's ends that
// is the filter's autocorrelation at Lag.
double InnovationCross(const Eigen::VectorXd& Filter, const Eigen::VectorXd& Autocorrelation,
                       Eigen::Index Length, Eigen::Index At, Eigen::Index Lag) {
  const Eigen::Index Other = At - Lag;
  const Eigen::Index FirstRow = std::max<Eigen::Index>(At, Order);
  const Eigen::Index LastRow = std::min<Eigen::Index>(Other + Order, Length - 1);
  if (FirstRow == At && LastRow == Other + Order) return Autocorrelation(Lag);
  double Sum = 0;
  for (Eigen::Index Row = FirstRow; Row <= LastRow; ++Row) Sum += Filter(Row - At) * Filter(Row - Other);
  return Sum;
}

Eigen::VectorXd MostProbable(const Eigen::VectorXd& Reading, const Eigen::VectorXd& Weights,
                             const Eigen::VectorXd& Filter, double InnovationPower) {
  const Eigen::Index Length = Reading.size();
  Eigen::VectorXd Autocorrelation(Order + 1);
  for (Eigen::Index Lag = 0; Lag <= Order; ++Lag)
    Autocorrelation(Lag) = Filter.head(Order + 1 - Lag).dot(Filter.tail(Order + 1 - Lag));
  // The lower half of the banded normal matrix, which is all the factor reads.
  std::vector<Eigen::Triplet<double>> Terms;
  Terms.reserve(static_cast<std::size_t>(Length * (Order + 1)));
  for (Eigen::Index At = 0; At < Length; ++At)
    for (Eigen::Index Lag = 0; Lag <= std::min<Eigen::Index>(Order, At); ++Lag) {
      double Entry = InnovationCross(Filter, Autocorrelation, Length, At, Lag) / InnovationPower;
      if (Lag == 0) Entry += Weights(At);
      Terms.emplace_back(At, At - Lag, Entry);
    }
  Eigen::SparseMatrix<double> Normal(Length, Length);
  Normal.setFromTriplets(Terms.begin(), Terms.end());
  // Banded already: the natural order leaves the factor within the band.
  Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>, Eigen::Lower, Eigen::NaturalOrdering<int>> Factor(Normal);
  return Factor.solve(Weights.cwiseProduct(Reading));
}

}  // namespace

void SolveNoisySound(std::vector<double>& Sound, const std::vector<std::uint8_t>& Held,
                     double NoiseSigma) {
  const std::vector<double> Reading = Sound;
  const std::ptrdiff_t Count = static_cast<std::ptrdiff_t>(Sound.size());
  const double GrainPower = NoiseSigma * NoiseSigma;
  for (std::ptrdiff_t BlockFirst = 0; BlockFirst < Count; BlockFirst += BlockLength) {
    const std::ptrdiff_t BlockEnd = std::min(Count, BlockFirst + BlockLength);
    const std::ptrdiff_t First = std::max<std::ptrdiff_t>(0, BlockFirst - Context);
    const std::ptrdiff_t End = std::min(Count, BlockEnd + Context);
    if (End - First < 4 * Order) continue;
    Eigen::VectorXd Window(End - First), Weights(End - First);
    double Mean = 0, Pixels = 0;
    for (std::ptrdiff_t At = First; At < End; ++At) Mean += Reading[At];
    Mean /= static_cast<double>(End - First);
    for (std::ptrdiff_t At = First; At < End; ++At) {
      Window(At - First) = Reading[At] - Mean;
      Weights(At - First) = Held[At] / GrainPower;
      Pixels += Held[At];
    }
    const double SampleGrain = GrainPower * static_cast<double>(End - First) / std::max(1.0, Pixels);
    Eigen::VectorXd Estimate = Window;
    for (int Fit = 0; Fit < Refits; ++Fit) {
      const Eigen::VectorXd Filter = InnovationFilter(Estimate, Order);
      const double Residual = ResidualPower(Estimate, Filter);
      const double Passed = Fit == 0 ? SampleGrain * Filter.squaredNorm() : 0;
      const double InnovationPower = std::max(Residual - Passed, LeastInnovationShare * Residual) + 1e-9;
      Estimate = MostProbable(Window, Weights, Filter, InnovationPower);
    }
    for (std::ptrdiff_t At = BlockFirst; At < BlockEnd; ++At) Sound[At] = Estimate(At - First) + Mean;
  }
}
