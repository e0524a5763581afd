// Filling the samples no pixel holds.
//
// Model: over a few hundred samples the sound is an autoregressive process
// of order 32: each sample is a fixed combination of the 32 before it plus
// a small innovation. In every block of 512 samples that has gaps, the
// coefficients are fitted by least squares to the known samples around it
// (192 on each side as well; the gaps first hold straight lines), and the
// missing samples are then the values that make the innovations of the
// whole window smallest: a linear least
// squares problem in the missing samples alone, whose normal matrix is
// banded and positive definite. A small pull toward the straight line
// between the neighbours keeps it well posed near the ends of the sound.
// A second pass refits the coefficients on the filled sound and solves
// again. A block whose window is less than half known, or whose solution
// is not a sound, keeps the straight line; so does one, where the caller
// asks, whose straight lines predict every tenth known sample of the block,
// held out and filled with its gaps both ways, with less than half the
// solve's error. A gap of 256 samples or more, a stretch cut off the
// picture that no block's window is half known around, is first continued
// by the model of the 1024 samples on each side, forward and backward, the
// two crossfaded across it; blocks that can be solved solve over it.
#include "fidelity/GapFilling.h"

#include "fidelity/Autoregression.h"
#include "fidelity/BandedCholesky.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr int Order = 32;
constexpr std::ptrdiff_t BlockLength = 512;
constexpr std::ptrdiff_t Context = 192;
constexpr int Passes = 2;
constexpr double LinePull = 1e-3;  // of the innovation filter's energy
constexpr double Loudest = 400;    // a solution beyond this far from the middle is no sound
constexpr long HeldOutEvery = 10;  // known samples per one held out to choose the fill
// The straight lines replace the solve only where they miss the held-out
// samples by this much less: on a few dozen samples a narrower lead is
// mostly chance, and the solve is the better fill of most sound.
constexpr double LinesBetterBy = 2;

}  // namespace

void FillLinear(std::vector<double>& Sound, const std::vector<std::uint8_t>& Held) {
  const std::ptrdiff_t Count = static_cast<std::ptrdiff_t>(Sound.size());
  std::ptrdiff_t Previous = -1;
  for (std::ptrdiff_t At = 0; At <= Count; ++At) {
    if (At < Count && !Held[At]) continue;
    const double From = Previous >= 0 ? Sound[Previous] : (At < Count ? Sound[At] : 128.0);
    const double To = At < Count ? Sound[At] : From;
    for (std::ptrdiff_t Gap = Previous + 1; Gap < At; ++Gap)
      Sound[Gap] = From + (To - From) * static_cast<double>(Gap - Previous) /
                              static_cast<double>(At - Previous);
    Previous = At;
  }
}

namespace {

// How many missing samples before each one lie within the filter's reach
// of it, at most: the bandwidth of the missing samples' normal matrix.
Eigen::Index MissingBandwidth(const std::vector<Eigen::Index>& Missing) {
  Eigen::Index Bandwidth = 0;
  std::size_t Reached = 0;
  for (std::size_t At = 0; At < Missing.size(); ++At) {
    while (Missing[At] - Missing[Reached] > Order) ++Reached;
    Bandwidth = std::max(Bandwidth, static_cast<Eigen::Index>(At - Reached));
  }
  return Bandwidth;
}

// The missing samples (in order) that minimise the window's innovations,
// given the rest; nothing where the system cannot be solved.
std::optional<Eigen::VectorXd> SolveMissing(const Eigen::VectorXd& Window, const Eigen::VectorXd& Filter,
                                            const std::vector<Eigen::Index>& Missing) {
  const Eigen::Index Length = Window.size();
  std::vector<Eigen::Index> UnknownAt(static_cast<std::size_t>(Length), -1);
  for (std::size_t At = 0; At < Missing.size(); ++At) UnknownAt[Missing[At]] = static_cast<Eigen::Index>(At);
  Eigen::VectorXd Known = Window;
  for (const Eigen::Index At : Missing) Known(At) = 0;
  // The innovations the known samples alone make, for every full row.
  Eigen::VectorXd Residual = Eigen::VectorXd::Zero(Length);
  for (Eigen::Index Row = Order; Row < Length; ++Row)
    Residual(Row) = Filter.dot(Known.segment(Row - Order, Order + 1).reverse());

  // Two missing samples meet only within the filter's reach, so the
  // normal matrix is banded; its lower half is formed.
  const auto Count = static_cast<Eigen::Index>(Missing.size());
  const Eigen::Index Bandwidth = MissingBandwidth(Missing);
  Eigen::MatrixXd Normal = Eigen::MatrixXd::Zero(Bandwidth + 1, Count);
  Eigen::VectorXd Right = Eigen::VectorXd::Zero(Count);
  for (Eigen::Index Unknown = 0; Unknown < Count; ++Unknown) {
    const Eigen::Index At = Missing[static_cast<std::size_t>(Unknown)];
    for (Eigen::Index Row = std::max<Eigen::Index>(At, Order); Row <= std::min(At + Order, Length - 1); ++Row) {
      const double Weight = Filter(Row - At);
      Right(Unknown) -= Weight * Residual(Row);
      for (Eigen::Index Lag = Row - At; Lag <= Order; ++Lag) {
        const Eigen::Index Other = UnknownAt[static_cast<std::size_t>(Row - Lag)];
        if (Other >= 0) Normal(Unknown - Other, Other) += Weight * Filter(Lag);
      }
    }
  }
  const double Pull = LinePull * Filter.squaredNorm();
  for (Eigen::Index Unknown = 0; Unknown < Count; ++Unknown) {
    Normal(0, Unknown) += Pull;
    Right(Unknown) += Pull * Window(Missing[static_cast<std::size_t>(Unknown)]);
  }
  if (!SolveBanded(Normal, Right)) return std::nullopt;
  return Right;
}

long MissingIn(const std::vector<std::uint8_t>& Held, std::ptrdiff_t First, std::ptrdiff_t End) {
  return static_cast<long>(std::count(Held.begin() + First, Held.begin() + End, 0));
}

// The autoregressive solution of the missing samples, or nothing where it
// is no sound.
std::optional<Eigen::VectorXd> SolvedSound(const Eigen::VectorXd& Window, const std::vector<Eigen::Index>& Missing) {
  std::optional<Eigen::VectorXd> Solved = SolveMissing(Window, InnovationFilter(Window, Order), Missing);
  if (Solved && (!Solved->allFinite() || Solved->cwiseAbs().maxCoeff() > Loudest)) return std::nullopt;
  return Solved;
}

// Holds out every tenth known sample of the block, fills them with the
// gaps both ways, and tells whether the autoregressive solve predicts
// them well enough against the straight lines. Where the sound does
// not follow a model of its own window (a click, a sudden change, too
// little held around the gaps), the lines are the better guess.
bool PredictsHeldOutWellEnough(const Eigen::VectorXd& Window, std::vector<std::uint8_t> Known,
                           std::vector<Eigen::Index> Missing, std::ptrdiff_t BlockFirst, std::ptrdiff_t BlockEnd) {
  std::vector<Eigen::Index> HeldOut;
  long KnownSeen = 0;
  for (std::ptrdiff_t At = BlockFirst; At < BlockEnd; ++At)
    if (Known[static_cast<std::size_t>(At)] && ++KnownSeen % HeldOutEvery == 0) HeldOut.push_back(At);
  if (HeldOut.empty()) return true;
  for (const Eigen::Index At : HeldOut) Known[static_cast<std::size_t>(At)] = 0;
  std::vector<double> Lines(Window.data(), Window.data() + Window.size());
  FillLinear(Lines, Known);
  Missing.insert(Missing.end(), HeldOut.begin(), HeldOut.end());
  std::sort(Missing.begin(), Missing.end());
  const std::optional<Eigen::VectorXd> Solved =
      SolvedSound(Eigen::Map<const Eigen::VectorXd>(Lines.data(), Window.size()), Missing);
  if (!Solved) return false;
  double SolvedMiss = 0, LineMiss = 0;
  for (std::size_t Unknown = 0, Out = 0; Unknown < Missing.size() && Out < HeldOut.size(); ++Unknown) {
    if (Missing[Unknown] != HeldOut[Out]) continue;
    const double Truth = Window(HeldOut[Out]);
    SolvedMiss += std::pow((*Solved)(static_cast<Eigen::Index>(Unknown)) - Truth, 2);
    LineMiss += std::pow(Lines[static_cast<std::size_t>(HeldOut[Out])] - Truth, 2);
    ++Out;
  }
  return SolvedMiss <= LinesBetterBy * LineMiss;
}

// One block: true when the autoregressive solve replaced its gaps. With
// Choose, only where it predicts the held-out samples well enough.
bool FillBlock(std::vector<double>& Sound, const std::vector<std::uint8_t>& Held,
               std::ptrdiff_t BlockFirst, bool Choose) {
  const std::ptrdiff_t Count = static_cast<std::ptrdiff_t>(Sound.size());
  const std::ptrdiff_t BlockEnd = std::min(Count, BlockFirst + BlockLength);
  const std::ptrdiff_t First = std::max<std::ptrdiff_t>(0, BlockFirst - Context);
  const std::ptrdiff_t End = std::min(Count, BlockEnd + Context);

  if (MissingIn(Held, First, End) * 2 > End - First || End - First < 4 * Order) return false;
  Eigen::VectorXd Window(End - First);
  double Mean = 0;
  for (std::ptrdiff_t At = First; At < End; ++At) Mean += Sound[At];
  Mean /= static_cast<double>(End - First);
  std::vector<Eigen::Index> Missing;
  for (std::ptrdiff_t At = First; At < End; ++At) {
    Window(At - First) = Sound[At] - Mean;
    if (!Held[At] && At >= BlockFirst && At < BlockEnd) Missing.push_back(At - First);
  }
  if (Choose && !PredictsHeldOutWellEnough(Window, std::vector<std::uint8_t>(Held.begin() + First, Held.begin() + End),
                                       Missing, BlockFirst - First, BlockEnd - First))
    return false;
  const std::optional<Eigen::VectorXd> Solved = SolvedSound(Window, Missing);
  if (!Solved) return false;
  for (std::size_t At = 0; At < Missing.size(); ++At)
    Sound[First + Missing[At]] = (*Solved)(static_cast<Eigen::Index>(At)) + Mean;
  return true;
}

// A gap too long for any block's window (a stretch cut off the picture)
// is continued from each side by the model of the sound before it and
// after it, the two continuations crossfaded across the gap. Where either
// runs away, the straight line stays.
constexpr std::ptrdiff_t LongGap = 256;
constexpr std::ptrdiff_t ContinuationContext = 1024;

std::optional<std::vector<double>> Continued(const std::vector<double>& Before, std::ptrdiff_t Length) {
  if (static_cast<std::ptrdiff_t>(Before.size()) < 4 * Order) return std::nullopt;
  double Mean = 0;
  for (const double Value : Before) Mean += Value;
  Mean /= static_cast<double>(Before.size());
  std::vector<double> Run(Before.begin(), Before.end());
  for (double& Value : Run) Value -= Mean;
  const Eigen::VectorXd Filter =
      InnovationFilter(Eigen::Map<const Eigen::VectorXd>(Run.data(), static_cast<Eigen::Index>(Run.size())), Order);
  for (std::ptrdiff_t Step = 0; Step < Length; ++Step) {
    double Next = 0;
    for (int Lag = 1; Lag <= Order; ++Lag) Next -= Filter(Lag) * Run[Run.size() - static_cast<std::size_t>(Lag)];
    if (!std::isfinite(Next) || std::abs(Next) > Loudest) return std::nullopt;
    Run.push_back(Next);
  }
  std::vector<double> Result(Run.end() - Length, Run.end());
  for (double& Value : Result) Value += Mean;
  return Result;
}

bool ContinueLongGap(std::vector<double>& Sound, std::ptrdiff_t First, std::ptrdiff_t End) {
  const std::ptrdiff_t Count = static_cast<std::ptrdiff_t>(Sound.size());
  const std::ptrdiff_t Length = End - First;
  const std::vector<double> Before(Sound.begin() + std::max<std::ptrdiff_t>(0, First - ContinuationContext),
                                   Sound.begin() + First);
  std::vector<double> After(Sound.begin() + End, Sound.begin() + std::min(Count, End + ContinuationContext));
  std::reverse(After.begin(), After.end());
  const std::optional<std::vector<double>> Forward = Continued(Before, Length);
  std::optional<std::vector<double>> Backward = Continued(After, Length);
  if (!Forward || !Backward) return false;
  std::reverse(Backward->begin(), Backward->end());
  for (std::ptrdiff_t At = 0; At < Length; ++At) {
    const double Weight = static_cast<double>(At + 1) / static_cast<double>(Length + 1);
    Sound[First + At] = (1 - Weight) * (*Forward)[At] + Weight * (*Backward)[At];
  }
  return true;
}

// Marks in Continued the samples it filled.
void ContinueLongGaps(std::vector<double>& Sound, const std::vector<std::uint8_t>& Held,
                      std::vector<std::uint8_t>& Continued) {
  const std::ptrdiff_t Count = static_cast<std::ptrdiff_t>(Sound.size());
  for (std::ptrdiff_t At = 0; At < Count;) {
    if (Held[At]) {
      ++At;
      continue;
    }
    std::ptrdiff_t End = At;
    while (End < Count && !Held[End]) ++End;
    if (End - At >= LongGap && At > 0 && End < Count && ContinueLongGap(Sound, At, End))
      std::fill(Continued.begin() + At, Continued.begin() + End, 1);
    At = End;
  }
}

}  // namespace

TFillCounts FillGaps(std::vector<double>& Sound, const std::vector<std::uint8_t>& Held, bool ChooseByHeldOut) {
  FillLinear(Sound, Held);
  std::vector<std::uint8_t> Continued(Sound.size(), 0);
  ContinueLongGaps(Sound, Held, Continued);
  const std::ptrdiff_t Count = static_cast<std::ptrdiff_t>(Sound.size());
  std::vector<std::uint8_t> Solved(static_cast<std::size_t>((Count + BlockLength - 1) / BlockLength), 0);
  for (int Pass = 0; Pass < Passes; ++Pass)
    for (std::ptrdiff_t First = 0; First < Count; First += BlockLength) {
      if (MissingIn(Held, First, std::min(Count, First + BlockLength)) == 0) continue;
      // The refit on the filled sound only refines blocks the first fit solved.
      if (Pass > 0 && !Solved[First / BlockLength]) continue;
      if (FillBlock(Sound, Held, First, ChooseByHeldOut && Pass == 0)) Solved[First / BlockLength] = 1;
    }
  TFillCounts Fills;
  for (std::ptrdiff_t At = 0; At < Count; ++At)
    if (!Held[At]) (Solved[At / BlockLength] || Continued[At] ? Fills.Autoregressive : Fills.Linear) += 1;
  return Fills;
}
