// The most probable sound behind a grainy reading.
//
// Model: the pixels are linear views of the samples plus independent normal
// grain of the measured sigma; their weighted least squares is a banded
// quadratic form in the samples (for a sharp picture a diagonal one: a
// sample read from n pixels carries grain of variance sigma^2 / n, and a
// filled one carries no information). Over a window of some fourteen hundred
// samples the sound is an autoregressive process of order 16 with normal
// innovations. The most probable sound then minimises
//   data form  +  sum over rows  e(s)^2 / q,
// e the innovations the filter leaves and q their variance: a banded,
// positive definite linear system, solved through its banded Cholesky
// factor in windows of 1024 samples with 192 on each side for context;
// samples outside a window that the data ties to it keep the first
// estimate. The filter is fitted first to the first estimate (q is its
// residual less the grain it passes), then once more to the window's
// solution (q its residual plus the spread the solution smooths away); a
// start that is already a solution is fitted once. Asked to, the filter and
// q are then fitted again to what the solution says of the window: its
// products plus its covariance within the band (an EM step, the
// covariance from the band's factor), and the window solved again.
#include "fidelity/NoisySolve.h"

#include <Eigen/Dense>
#include <algorithm>

#include "fidelity/Autoregression.h"
#include "fidelity/BandedCholesky.h"

namespace {

constexpr int Order = 16;
constexpr std::ptrdiff_t Context = 192;
// A reading's grain spoils the first fit of the prior, so the filter is
// fitted again to the solution; an earlier solution is fit to start from.
constexpr int RefitsOnReading = 2;
constexpr double LeastInnovationShare = 0.02;  // of the residual, so q stays positive
constexpr double MeanPullSpread = 1e4;  // of the window's variance
constexpr int SpreadSteps = 2;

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
// is the filter's autocorrelation at Lag; this sums the rows near them.
double InnovationCross(const Eigen::VectorXd& Filter, Eigen::Index Length, Eigen::Index At, Eigen::Index Lag) {
  const Eigen::Index Other = At - Lag;
  const Eigen::Index FirstRow = std::max<Eigen::Index>(At, Order);
  const Eigen::Index LastRow = std::min<Eigen::Index>(Other + Order, Length - 1);
  double Sum = 0;
  for (Eigen::Index Row = FirstRow; Row <= LastRow; ++Row) Sum += Filter(Row - At) * Filter(Row - Other);
  return Sum;
}

// The data of the samples from First on, those of the sound being solved.
struct TDataPart {
  const TSoundData& Data;
  std::ptrdiff_t First;
  int StoredLags() const { return Data.StoredLags; }
  float Entry(std::ptrdiff_t Sample, int Lag) const { return Data.Entry(static_cast<std::size_t>(First + Sample), Lag); }
  double Right(std::ptrdiff_t Sample) const { return Data.Right[static_cast<std::size_t>(First + Sample)]; }
};

// The data's normal equations restricted to one window, about its mean:
// the ties to samples outside it move to the right side at Start's values.
struct TWindowData {
  std::ptrdiff_t First;
  Eigen::VectorXd Right;
};

TWindowData WindowData(const TDataPart& Data, const std::vector<double>& Start, std::ptrdiff_t First,
                       std::ptrdiff_t End, double Mean) {
  const std::ptrdiff_t Count = static_cast<std::ptrdiff_t>(Start.size());
  TWindowData Window{First, Eigen::VectorXd(End - First)};
  for (std::ptrdiff_t At = First; At < End; ++At) Window.Right(At - First) = Data.Right(At);
  // Each stored entry ties a sample to one before it; both sides are moved.
  for (std::ptrdiff_t At = First; At < std::min(Count, End + Data.StoredLags()); ++At)
    for (int Lag = 0; Lag <= Data.StoredLags() && At - Lag >= 0; ++Lag) {
      const double Entry = Data.Entry(At, Lag);
      if (Entry == 0) continue;
      const std::ptrdiff_t Other = At - Lag;
      const bool AtInside = At < End, OtherInside = Other >= First && Other < End;
      if (AtInside && OtherInside) {
        Window.Right(At - First) -= Entry * Mean;
        if (Lag > 0) Window.Right(Other - First) -= Entry * Mean;
      } else if (AtInside) {
        Window.Right(At - First) -= Entry * Start[Other];
      } else if (OtherInside) {
        Window.Right(Other - First) -= Entry * Start[At];
      }
    }
  return Window;
}

// Replaces Estimate by the most probable sound of the window, unless the
// normal matrix is not positive definite there (a stretch that neither the
// data nor the prior's full rows pin down), where Estimate stays. With
// Covariance, also sets it to the solution's covariance within the band,
// or empties it where the solve failed.
void MostProbable(const TDataPart& Data, const TWindowData& Window, const Eigen::VectorXd& Filter,
                  double InnovationPower, Eigen::VectorXd& Estimate, Eigen::MatrixXd* Covariance = nullptr) {
  const Eigen::Index Length = Window.Right.size();
  Eigen::VectorXd Autocorrelation(Order + 1);
  for (Eigen::Index Lag = 0; Lag <= Order; ++Lag)
    Autocorrelation(Lag) = Filter.head(Order + 1 - Lag).dot(Filter.tail(Order + 1 - Lag));
  // The prior's entries: away from the window's ends, where every row of the
  // filter that reaches both samples lies in the window, the same for all.
  const Eigen::VectorXd InsidePrior = Autocorrelation / InnovationPower;
  const auto PriorEntry = [&](Eigen::Index At, Eigen::Index Lag) {
    if (Lag > Order) return 0.0;
    const bool Inside = At >= Order && At - Lag + Order < Length;
    return Inside ? InsidePrior(Lag) : InnovationCross(Filter, Length, At, Lag) / InnovationPower;
  };
  // The lower half of the banded normal matrix, a column of the band each:
  // as wide as the prior's filter or the data's widest ties. Filled in the
  // order it is stored.
  const Eigen::Index Bandwidth = std::max<Eigen::Index>(Order, Data.StoredLags());
  Eigen::MatrixXd Band(Bandwidth + 1, Length);
  for (Eigen::Index Column = 0; Column < Length; ++Column)
    for (Eigen::Index Lag = 0; Lag <= std::min(Bandwidth, Length - 1 - Column); ++Lag)
      Band(Lag, Column) = PriorEntry(Column + Lag, Lag) +
                          (Lag <= Data.StoredLags() ? Data.Entry(Window.First + Column + Lag, static_cast<int>(Lag)) : 0);
  // The first samples of the sound enter no full row of the filter; where
  // no pixel shows them either, only a faint pull toward the window's mean
  // keeps them a sound: the prior of a sample a hundred times as far from
  // it as the window's own spread.
  const double Pull = 1 / (MeanPullSpread * (Estimate.squaredNorm() / static_cast<double>(Length) + 1));
  for (Eigen::Index At = 0; At < Length; ++At) Band(0, At) += Pull;
  Eigen::VectorXd Solution = Window.Right;
  if (SolveBanded(Band, Solution)) {
    Estimate = std::move(Solution);
    if (Covariance) *Covariance = CovarianceBand(Band);
  } else if (Covariance) {
    Covariance->resize(0, 0);
  }
}


// The grain per sample of a reading that Data describes, over a window: the
// inverse of the information its diagonal holds per sample.
double ReadingGrain(const TDataPart& Data, std::ptrdiff_t First, std::ptrdiff_t End) {
  double Information = 0;
  for (std::ptrdiff_t At = First; At < End; ++At) Information += Data.Entry(At, 0);
  return static_cast<double>(End - First) / std::max(Information, 1e-12);
}

// What a solution leaves out of its innovations' power: a most probable
// sound is smoother than the sound, by about the spread its samples keep
// given the data, each sample's variance taken as the inverse of what the
// data and the prior say of it alone. Added to the power the solution
// leaves, so that refitting the prior to its own solution does not narrow it
// round after round.
double PosteriorSpread(const TDataPart& Data, std::ptrdiff_t First, std::ptrdiff_t End,
                       double FilterEnergy, double InnovationPower) {
  double Sum = 0;
  for (std::ptrdiff_t At = First; At < End; ++At)
    Sum += 1 / (Data.Entry(At, 0) + FilterEnergy / InnovationPower);
  return FilterEnergy * Sum / static_cast<double>(End - First);
}

}  // namespace

void SolveMostProbable(std::vector<double>& Sound, const TSoundData& Data, bool StartIsReading,
                       int PosteriorRefits) {
  SolveMostProbablePart(Sound, Data, 0, StartIsReading, PosteriorRefits);
}

void SolveMostProbablePart(std::vector<double>& Sound, const TSoundData& Whole, std::ptrdiff_t DataFirst,
                           bool StartIsReading, int PosteriorRefits) {
  const TDataPart Data{Whole, DataFirst};
  const std::vector<double> Start = Sound;
  const std::ptrdiff_t Count = static_cast<std::ptrdiff_t>(Sound.size());
  for (std::ptrdiff_t BlockFirst = 0; BlockFirst < Count; BlockFirst += SolveBlock) {
    const std::ptrdiff_t BlockEnd = std::min(Count, BlockFirst + SolveBlock);
    const std::ptrdiff_t First = std::max<std::ptrdiff_t>(0, BlockFirst - Context);
    const std::ptrdiff_t End = std::min(Count, BlockEnd + Context);
    if (End - First < 4 * Order) continue;
    double Mean = 0;
    for (std::ptrdiff_t At = First; At < End; ++At) Mean += Start[At];
    Mean /= static_cast<double>(End - First);
    Eigen::VectorXd Estimate(End - First);
    for (std::ptrdiff_t At = First; At < End; ++At) Estimate(At - First) = Start[At] - Mean;
    const TWindowData Window = WindowData(Data, Start, First, End, Mean);
    const double SampleGrain = StartIsReading ? ReadingGrain(Data, First, End) : 0;
    Eigen::MatrixXd Sigma;
    const int Fits = StartIsReading ? RefitsOnReading : 1;
    for (int Fit = 0; Fit < Fits; ++Fit) {
      const Eigen::VectorXd Filter = InnovationFilter(Estimate, Order);
      const double Residual = ResidualPower(Estimate, Filter);
      const double Passed = Fit == 0 ? SampleGrain * Filter.squaredNorm() : 0;
      double InnovationPower = std::max(Residual - Passed, LeastInnovationShare * Residual) + 1e-9;
      if (!StartIsReading || Fit > 0)
        for (int Step = 0; Step < SpreadSteps; ++Step)
          InnovationPower = Residual + PosteriorSpread(Data, First, End, Filter.squaredNorm(), InnovationPower) + 1e-9;
      MostProbable(Data, Window, Filter, InnovationPower, Estimate,
                   PosteriorRefits > 0 && Fit + 1 == Fits ? &Sigma : nullptr);
    }
    for (int Refit = 0; Refit < PosteriorRefits && Sigma.size() > 0; ++Refit) {
      double Power = 0;
      const Eigen::VectorXd Filter = InnovationFilter(Estimate, Sigma, Order, Power);
      MostProbable(Data, Window, Filter, std::max(Power, 1e-9), Estimate,
                   Refit + 1 < PosteriorRefits ? &Sigma : nullptr);
    }
    for (std::ptrdiff_t At = BlockFirst; At < BlockEnd; ++At) Sound[At] = Estimate(At - First) + Mean;
  }
}
