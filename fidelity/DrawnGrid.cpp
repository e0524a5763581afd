#include "fidelity/DrawnGrid.h"

#include <Eigen/Dense>
#include <array>
#include <bit>
#include <cmath>
#include <numbers>

#include "fidelity/BandFit.h"
#include "fidelity/Median.h"
#include "fidelity/ModelFit.h"
#include "fidelity/PainterRays.h"
#include "fidelity/SharedSolve.h"
#include "platform/WorkerPool.h"

namespace {

constexpr int Rounds = 3;
// Each pixel of a resampled grid sees several samples, so each solve fits
// its prior once more to its own posterior (NoisySolve.h).
constexpr int PosteriorRefits = 1;
// Drawn pixels either way: a resampling filter's lobes and a blur's tail
// reach at most this far. The trials' kernel, over 4 x 4 drawn pixels
// rather than 6 x 6, tells the drawings apart at less than half the cost;
// the rounds take the reach that explains the trial pixels best.
constexpr int MostReach = 3, TrialReach = 2;
// Of the turn's pixels, the kernel fit takes every KernelStride-th (still
// thousands per unknown) and a trial's misfit every TrialStride-th.
constexpr std::size_t KernelStride = 61, TrialStride = 4;
// The fit's sums are taken in this many pieces of turns, whatever the
// number of threads, and added in order: the same kernel on every run.
constexpr int KernelPieces = 4;
// Of the normal matrix's mean diagonal: a pull toward 0 for the nodes no
// pixel tells.
constexpr double Ridge = 1e-6;
constexpr double TrustScale = 3;        // sigmas
// The grain's power is the median square miss of every NoiseStride-th pixel.
constexpr std::size_t NoiseStride = 8;
constexpr double MedianSquare = 0.455;  // of a standard normal deviate's square
// A first stage that misses the pixels by less than this many grains
// leaves nothing for the grid to explain.
constexpr double WorthTrying = 1.2;
// A picture shrunk further than this, or a spiral far larger on its drawn
// grid than any drawing's, is not read on a drawn grid.
constexpr double LeastScale = 0.5;
constexpr double MostDrawnRadius = 1200;  // drawn pixels
constexpr std::int32_t RowsPerPiece = 16;
// A pixel's drawn pixels within the kernel's reach are at most 6 x 6; the
// samples they show lie within the stored lags (at most 32) of the first.
constexpr int MostTaps = 64;
constexpr std::int32_t SampleSlots = 64;
// Trials whose misfit lies this close to the best one's are told apart by
// a round each.
constexpr double ContenderMargin = 0.02;
constexpr std::size_t MostContenders = 2;
// How much worse than the best phase the next must fit the trial pixels
// for the picture to show a drawn grid: a sharp drawing resampled fits
// 2 to 7 times worse at a wrong phase, strokes and vector drawings within
// a few per cent.
constexpr double GridContrast = 1.2;
// Of the kernel's largest node: a drawn pixel weighed less changes a grey by
// under a hundredth of a level and is left out of the sound's equations.
constexpr double NegligibleWeight = 1e-3;

double NoiseFloor(const TTrackPixels& Track) { return std::max(Track.GrainSigma * Track.GrainSigma, LeastNoise); }

double RingOuter(const TMeasuredGeometry& Frame, const TTrackPixels& Track) {
  return Frame.OuterRadius() + Frame.BandWidth / 2 + Track.Reach + 1;
}

// The rings of radii (picture pixels) that hold the bands of the zones,
// with a band's width to spare, a ring for each run of zones.
std::vector<std::array<double, 2>> ZoneRings(const TMeasuredGeometry& Frame, const TZoneMask& Zones) {
  std::vector<std::array<double, 2>> Rings;
  for (int Zone = 0; Zone < ZoneCount; ++Zone) {
    if (!Zones[static_cast<std::size_t>(Zone)]) continue;
    const double Outer = Frame.TurnMiddles[static_cast<std::size_t>(Zone * TurnsPerZone)] + Frame.BandWidth;
    const double Inner = std::max(0.0, Frame.TurnMiddles[static_cast<std::size_t>((Zone + 1) * TurnsPerZone - 1)] -
                                           Frame.PixelsPerTurn - Frame.BandWidth);
    if (Zone > 0 && Zones[static_cast<std::size_t>(Zone - 1)])
      Rings.back()[0] = Inner;
    else
      Rings.push_back({Inner, Outer});
  }
  return Rings;
}

// The picture's place of a track pixel of Turn.
TPoint PicturePlace(const TMeasuredGeometry& Frame, int Turn, const TTrackPixel& Pixel) {
  return PointOnTrack(Frame, {Turn, Pixel.Position / TurnSamples - Turn, Pixel.Across});
}

// Sound, Lead samples earlier: sample n of the result is Sound at n + Lead,
// between samples by a windowed sinc (Lanczos, four lobes) that keeps the
// sound's high frequencies, the ends repeated.
std::vector<double> Led(const std::vector<double>& Sound, double Lead) {
  constexpr int Lobes = 4;
  const auto Whole = static_cast<std::ptrdiff_t>(std::floor(Lead));
  const double Part = Lead - static_cast<double>(Whole);
  std::array<double, 2 * Lobes> Weights{};
  double Sum = 0;
  for (int Tap = 0; Tap < 2 * Lobes; ++Tap) {
    const double X = Tap - (Lobes - 1) - Part;
    const auto Sinc = [](double Y) { return Y == 0 ? 1 : std::sin(std::numbers::pi * Y) / (std::numbers::pi * Y); };
    Weights[static_cast<std::size_t>(Tap)] = Sinc(X) * Sinc(X / Lobes);
    Sum += Weights[static_cast<std::size_t>(Tap)];
  }
  std::vector<double> Result(Sound.size());
  const auto Last = static_cast<std::ptrdiff_t>(Sound.size()) - 1;
  for (std::ptrdiff_t Index = 0; Index <= Last; ++Index) {
    double Value = 0;
    for (int Tap = 0; Tap < 2 * Lobes; ++Tap)
      Value += Weights[static_cast<std::size_t>(Tap)] *
               Sound[static_cast<std::size_t>(std::clamp(Index + Whole + Tap - (Lobes - 1), std::ptrdiff_t{0}, Last))];
    Result[static_cast<std::size_t>(Index)] = Value / Sum;
  }
  return Result;
}

// The first stage's sound may lie out of step with the drawing: which
// sample a ray painter's pixel shows, the first or the last to land, looks
// like a sound a sample earlier or later, and seen through a camera, whose
// pixels lie off the drawn ones, like a sound half a sample out.
constexpr std::array<double, 5> Leads{0, -0.5, 0.5, -1, 1};
constexpr std::array<std::array<double, 2>, 4> Phases{{{0, 0}, {0, 0.5}, {0.5, 0}, {0.5, 0.5}}};
constexpr std::array<TGridDrawing, 3> Drawings{TGridDrawing::NearestRay, TGridDrawing::FirstLanding,
                                               TGridDrawing::LastLanding};

}  // namespace

TGridKernel::TGridKernel(int Reach)
    : FReach(Reach),
      FSide(2 * Reach * NodesPerPixel + 1),
      FWeights(static_cast<std::size_t>((FSide * FSide + 1) / 2), 0),
      FNodes(static_cast<std::size_t>(FSide * FSide), 0) {}

void TGridKernel::Update() {
  for (int Row = 0; Row < FSide; ++Row)
    for (int Column = 0; Column < FSide; ++Column)
      FNodes[static_cast<std::size_t>(Row * FSide + Column)] = (*this)[UnknownOf(Row, Column)];
}

double TGridKernel::Largest() const {
  double Largest = 0;
  for (const double Weight : FWeights) Largest = std::max(Largest, std::abs(Weight));
  return Largest;
}

double TGridKernel::Support(double Negligible) const {
  double Support = 0;
  for (int Row = 0; Row < FSide; ++Row)
    for (int Column = 0; Column < FSide; ++Column)
      if (std::abs(Node(Row, Column)) >= Negligible)
        Support = std::max(Support, std::max(std::abs(Row - FSide / 2), std::abs(Column - FSide / 2)) + 1.0);
  return std::min<double>(FReach, Support / NodesPerPixel);
}

double TGridKernel::Gain() const {
  // Over sixteen places of a pixel between drawn pixels' middles: the
  // nodes a whole drawn pixel apart.
  double Sum = 0;
  for (int Row = 0; Row < FSide; ++Row)
    for (int Column = 0; Column < FSide; ++Column) Sum += Node(Row, Column);
  return Sum / (NodesPerPixel * NodesPerPixel);
}

double TGridKernel::Spread(bool Down) const {
  double Sum = 0, Moment = 0;
  for (int Row = 0; Row < FSide; ++Row)
    for (int Column = 0; Column < FSide; ++Column) {
      const double Weight = Node(Row, Column);
      const double Offset = static_cast<double>(Down ? Row : Column) / NodesPerPixel - FReach;
      Sum += Weight;
      Moment += Weight * Offset * Offset;
    }
  return Sum != 0 ? std::sqrt(std::abs(Moment / Sum)) : 0;
}

bool WorthADrawnGrid(const TMeasuredGeometry& Frame, const TTrackPixels& Track, double FirstMisfit) {
  const double Scale = Frame.Scale();
  return Scale >= LeastScale && RingOuter(Frame, Track) / Scale <= MostDrawnRadius &&
         FirstMisfit > WorthTrying * WorthTrying * NoiseFloor(Track);
}

TDrawnGrid::TDrawnGrid(const TMeasuredGeometry& Frame, const TTrackPixels& Track)
    : FFrame(Frame),
      FTrack(Track),
      FCos(std::cos(Radians(Frame.StartBearing - DrawnStartBearing))),
      FSin(std::sin(Radians(Frame.StartBearing - DrawnStartBearing))),
      FPlaces(Track.Pixels.size()) {
  FHalf = static_cast<std::int32_t>(std::ceil(RingOuter(Frame, Track) / Frame.Scale())) + MostReach + 2;
  FSide = 2 * FHalf + 1;
  TWorkerPool::Shared().RunInPieces(TurnCount, 1, [&](int, std::int32_t Turn, std::int32_t) {
    for (std::size_t At = Track.TurnStart[Turn]; At < Track.TurnStart[Turn + 1]; ++At) {
      const TPoint Drawn = DrawnOf(PicturePlace(Frame, Turn, Track.Pixels[At]));
      FPlaces[At] = {static_cast<float>(Drawn.Row), static_cast<float>(Drawn.Column)};
    }
  });
}

TPoint TDrawnGrid::DrawnOf(const TPoint& Picture) const {
  const double Down = Picture.Row - FFrame.Centre.Row, Across = Picture.Column - FFrame.Centre.Column;
  const double Scale = FFrame.Scale();
  return {(Down * FCos - Across * FSin) / Scale, (Across * FCos + Down * FSin) / Scale};
}

void TDrawnGrid::ShowCells(TGridDrawing Drawing, double PhaseDown, double PhaseAcross, const TZoneMask& Zones) {
  FPhaseDown = PhaseDown, FPhaseAcross = PhaseAcross;
  FShown.assign(static_cast<std::size_t>(FSide) * static_cast<std::size_t>(FSide), -1);
  const double Scale = FFrame.Scale();
  const auto Side = static_cast<std::size_t>(FSide);
  if (Drawing != TGridDrawing::NearestRay) {
    const bool First = Drawing == TGridDrawing::FirstLanding;
    CastPainterRays(
        FFrame, [&](int Turn) { return Zones[static_cast<std::size_t>(ZoneOf(Turn))]; },
        [&](std::int32_t Sample, const TPoint& Point) {
          const TPoint Drawn = DrawnOf(Point);
          const double Row = std::floor(Drawn.Row - PhaseDown + 0.5);
          const double Column = std::floor(Drawn.Column - PhaseAcross + 0.5);
          if (!(std::abs(Row) <= FHalf && std::abs(Column) <= FHalf)) return;
          std::int32_t& Shown =
              FShown[static_cast<std::size_t>(Row + FHalf) * Side + static_cast<std::size_t>(Column + FHalf)];
          if (Shown < 0 || (First ? Sample < Shown : Sample > Shown)) Shown = Sample;
        });
    return;
  }
  const std::vector<std::array<double, 2>> Rings = ZoneRings(FFrame, Zones);
  TWorkerPool::Shared().RunInPieces(FSide, RowsPerPiece, [&](int, std::int32_t FirstRow, std::int32_t EndRow) {
    for (std::int32_t Index = FirstRow; Index < EndRow; ++Index) {
      const double DrawnDown = Index - FHalf + PhaseDown;
      // The row's drawn pixels within each ring, on either side of the
      // centre: where the row crosses the ring's outer circle and, once
      // inside it, its inner one.
      for (const auto& Ring : Rings) {
        const double Inner = Ring[0] / Scale, Outer = Ring[1] / Scale;
        if (std::abs(DrawnDown) > Outer) continue;
        const double Far = std::sqrt(Outer * Outer - DrawnDown * DrawnDown);
        const double Near = std::abs(DrawnDown) < Inner ? std::sqrt(Inner * Inner - DrawnDown * DrawnDown) : 0;
        const auto RightFirst = static_cast<std::int32_t>(std::ceil(Near - PhaseAcross));
        const auto LeftLast = std::min(RightFirst - 1, static_cast<std::int32_t>(std::floor(-Near - PhaseAcross)));
        for (const auto& [First, Last] :
             {std::array<std::int32_t, 2>{static_cast<std::int32_t>(std::ceil(-Far - PhaseAcross)), LeftLast},
              std::array<std::int32_t, 2>{RightFirst, static_cast<std::int32_t>(std::floor(Far - PhaseAcross))}})
          for (std::int32_t Column = std::max(First, -FHalf); Column <= std::min(Last, FHalf); ++Column) {
            const double DrawnAcross = Column + PhaseAcross;
            const double Down = Scale * (DrawnDown * FCos + DrawnAcross * FSin);
            const double Across = Scale * (DrawnAcross * FCos - DrawnDown * FSin);
            const double Radius = std::sqrt(Down * Down + Across * Across);
            const auto [Turn, Fraction, Off] =
                TrackPlaceOf(FFrame, {FFrame.Centre.Row + Down, FFrame.Centre.Column + Across}, Radius);
            if (Turn < 0 || !Zones[static_cast<std::size_t>(ZoneOf(Turn))]) continue;
            if (std::abs(Off) >= FFrame.BandWidth / 2) continue;
            const auto Along = std::min<long>(TurnSamples - 1, std::lround(Fraction * TurnSamples));
            FShown[static_cast<std::size_t>(Index) * Side + static_cast<std::size_t>(Column + FHalf)] =
                Turn * TurnSamples + static_cast<std::int32_t>(Along);
          }
      }
    }
  });
}

TDrawnGrid::TWindow TDrawnGrid::WindowAt(const TPlace& Place) const {
  const int Reach = FKernel.Reach();
  const double Down = Place.Down - FPhaseDown, Across = Place.Across - FPhaseAcross;
  TWindow Window;
  // Each drawn pixel whose middle lies less than the reach away, each way;
  // the map reaches past the ring by more than that.
  Window.FirstRow = std::max(-FHalf, static_cast<std::int32_t>(std::floor(Down - Reach)) + 1);
  Window.FirstColumn = std::max(-FHalf, static_cast<std::int32_t>(std::floor(Across - Reach)) + 1);
  Window.Rows = std::min(FHalf, static_cast<std::int32_t>(std::ceil(Down + Reach)) - 1) - Window.FirstRow + 1;
  Window.Columns = std::min(FHalf, static_cast<std::int32_t>(std::ceil(Across + Reach)) - 1) - Window.FirstColumn + 1;
  const double RowAt = (Down - Window.FirstRow + Reach) * TGridKernel::NodesPerPixel;
  const double ColumnAt = (Across - Window.FirstColumn + Reach) * TGridKernel::NodesPerPixel;
  Window.NodeRow = std::min(static_cast<int>(RowAt), FKernel.Side() - 2);
  Window.NodeColumn = std::min(static_cast<int>(ColumnAt), FKernel.Side() - 2);
  Window.Low = std::clamp(RowAt - Window.NodeRow, 0.0, 1.0);
  Window.Right = std::clamp(ColumnAt - Window.NodeColumn, 0.0, 1.0);
  return Window;
}

// Visit(Sample, Node row, Node column) for each drawn pixel of the window
// that shows a sample, with its lower node.
template <class TVisit>
void TDrawnGrid::ForShownCells(const TWindow& Window, TVisit&& Visit) const {
  for (int Row = 0; Row < Window.Rows; ++Row) {
    const std::int32_t* Shown =
        &FShown[static_cast<std::size_t>(Window.FirstRow + Row + FHalf) * static_cast<std::size_t>(FSide) +
                static_cast<std::size_t>(Window.FirstColumn + FHalf)];
    const int NodeRow = Window.NodeRow - TGridKernel::NodesPerPixel * Row;
    for (int Column = 0; Column < Window.Columns; ++Column)
      if (Shown[Column] >= 0) Visit(Shown[Column], NodeRow, Window.NodeColumn - TGridKernel::NodesPerPixel * Column);
  }
}

double TDrawnGrid::PredictedGrey(std::size_t At, const std::vector<double>& Sound) const {
  const double Gap = FTrack.GapGrey;
  const TWindow Window = WindowAt(FPlaces[At]);
  double Sum = 0;
  ForShownCells(Window, [&](std::int32_t Sample, int NodeRow, int NodeColumn) {
    Sum += FKernel.Between(NodeRow, NodeColumn, Window.Low, Window.Right) *
           (SampleGreyBias + Sound[static_cast<std::size_t>(Sample)] - Gap);
  });
  return Gap + Sum;
}

void TDrawnGrid::FitKernel(int Reach, const std::vector<double>& Sound, const TPixelTrust* Trust,
                           const TZoneMask& Zones) {
  FKernel = TGridKernel(Reach);
  const int Unknowns = FKernel.Unknowns();
  const double Gap = FTrack.GapGrey;
  std::array<Eigen::MatrixXd, KernelPieces> Normals;
  std::array<Eigen::VectorXd, KernelPieces> Rights;
  TWorkerPool::Shared().RunInPieces(KernelPieces, 1, [&](int, std::int32_t Piece, std::int32_t) {
    Eigen::MatrixXd& Normal = Normals[static_cast<std::size_t>(Piece)];
    Eigen::VectorXd& Right = Rights[static_cast<std::size_t>(Piece)];
    Normal = Eigen::MatrixXd::Zero(Unknowns, Unknowns);
    Right = Eigen::VectorXd::Zero(Unknowns);
    std::vector<double> Row(static_cast<std::size_t>(Unknowns), 0);
    std::vector<std::uint8_t> Seen(static_cast<std::size_t>(Unknowns), 0);
    std::vector<int> Touched;
    for (int Turn = Piece; Turn < TurnCount; Turn += KernelPieces) {
      if (!Zones[static_cast<std::size_t>(ZoneOf(Turn))]) continue;
      for (std::size_t At = FTrack.TurnStart[Turn]; At < FTrack.TurnStart[Turn + 1]; At += KernelStride) {
        const double Weight = Trust ? (*Trust)[At] : 1;
        if (Weight == 0) continue;
        const TWindow Window = WindowAt(FPlaces[At]);
        const double Low = Window.Low, Across = Window.Right;
        const std::array<double, 4> Factors{(1 - Low) * (1 - Across), (1 - Low) * Across, Low * (1 - Across),
                                            Low * Across};
        ForShownCells(Window, [&](std::int32_t Sample, int NodeRow, int NodeColumn) {
          const double Drawn = SampleGreyBias + Sound[static_cast<std::size_t>(Sample)] - Gap;
          for (int Corner = 0; Corner < 4; ++Corner) {
            const int Unknown = FKernel.UnknownOf(NodeRow + Corner / 2, NodeColumn + Corner % 2);
            if (!Seen[static_cast<std::size_t>(Unknown)])
              Seen[static_cast<std::size_t>(Unknown)] = 1, Touched.push_back(Unknown);
            Row[static_cast<std::size_t>(Unknown)] += Factors[static_cast<std::size_t>(Corner)] * Drawn;
          }
        });
        const double Target = FTrack.Pixels[At].Value - Gap;
        for (std::size_t First = 0; First < Touched.size(); ++First) {
          const int A = Touched[First];
          const double Along = Weight * Row[static_cast<std::size_t>(A)];
          Right(A) += Along * Target;
          for (std::size_t Second = 0; Second <= First; ++Second) {
            const int B = Touched[Second];
            Normal(std::max(A, B), std::min(A, B)) += Along * Row[static_cast<std::size_t>(B)];
          }
        }
        for (const int Unknown : Touched)
          Row[static_cast<std::size_t>(Unknown)] = 0, Seen[static_cast<std::size_t>(Unknown)] = 0;
        Touched.clear();
      }
    }
  });
  for (int Piece = 1; Piece < KernelPieces; ++Piece) {
    Normals[0] += Normals[static_cast<std::size_t>(Piece)];
    Rights[0] += Rights[static_cast<std::size_t>(Piece)];
  }
  Eigen::MatrixXd& Normal = Normals[0];
  const double Pull = Ridge * std::max(Normal.diagonal().mean(), 1e-12);
  Normal.diagonal().array() += Pull;
  const Eigen::VectorXd Weights = Normal.selfadjointView<Eigen::Lower>().ldlt().solve(Rights[0]);
  for (int Unknown = 0; Unknown < Unknowns; ++Unknown)
    FKernel[Unknown] = std::isfinite(Weights(Unknown)) ? Weights(Unknown) : 0;
  FKernel.Update();
}

double TDrawnGrid::NoisePower(const std::vector<double>& Sound) const {
  std::vector<std::vector<float>> TurnSquares(TurnCount);
  TWorkerPool::Shared().RunInPieces(TurnCount, 1, [&](int, std::int32_t Turn, std::int32_t) {
    for (std::size_t At = FTrack.TurnStart[Turn]; At < FTrack.TurnStart[Turn + 1]; At += NoiseStride) {
      const double Miss = FTrack.Pixels[At].Value - PredictedGrey(At, Sound);
      TurnSquares[static_cast<std::size_t>(Turn)].push_back(static_cast<float>(Miss * Miss));
    }
  });
  std::vector<float> Squares;
  for (const std::vector<float>& Each : TurnSquares) Squares.insert(Squares.end(), Each.begin(), Each.end());
  return Squares.empty() ? LeastNoise : std::max(LeastNoise, UpperMedian(Squares) / MedianSquare);
}

TSoundData TDrawnGrid::PixelData(const std::vector<double>& Sound, double NoisePower, bool HoldOut,
                                 TPixelTrust& Trust) const {
  TSoundData Data(SoundSamples, StoredLags());
  Trust.assign(FTrack.Pixels.size(), 0);
  const double Gap = FTrack.GapGrey;
  const double Negligible = NegligibleWeight * FKernel.Largest();
  const double TrustSquare = TrustScale * TrustScale * NoisePower;
  for (int Parity = 0; Parity < 2; ++Parity)
    TWorkerPool::Shared().RunInPieces(TurnCount / 2, 1, [&](int, std::int32_t Pair, std::int32_t) {
      const int Turn = 2 * Pair + Parity;
      struct TTap {
        std::int32_t Sample;
        double Weight;
      };
      std::array<TTap, MostTaps> Taps;  // Count of them set
      // A pixel's samples lie within the stored lags of one another: each
      // has its slot about the first one seen, and a bit that says it is
      // taken, so that they come out in order. A drawn pixel of the next
      // band, a turn's samples away, which a pixel far out in the gap may
      // just reach, is left out of its equation.
      std::array<double, 2 * SampleSlots> Slots{};
      std::array<std::uint64_t, 2> Taken{};
      for (std::size_t At = FTrack.TurnStart[Turn]; At < FTrack.TurnStart[Turn + 1]; ++At) {
        // Held out of the solve, and so of the next round's kernel fit too.
        if (HoldOut && FTrack.Pixels[At].HeldOut) continue;
        // The pixel's samples in order, each once, with the weights of all
        // the drawn pixels that show it.
        const TWindow Window = WindowAt(FPlaces[At]);
        std::int32_t Base = -1;
        ForShownCells(Window, [&](std::int32_t Sample, int NodeRow, int NodeColumn) {
          const double Weight = FKernel.Between(NodeRow, NodeColumn, Window.Low, Window.Right);
          if (std::abs(Weight) < Negligible) return;
          if (Base < 0) Base = Sample - SampleSlots;
          const std::int32_t Slot = Sample - Base;
          if (Slot < 0 || Slot >= 2 * SampleSlots) return;
          std::uint64_t& Word = Taken[static_cast<std::size_t>(Slot / 64)];
          const std::uint64_t Bit = std::uint64_t{1} << (Slot % 64);
          if (Word & Bit) {
            Slots[static_cast<std::size_t>(Slot)] += Weight;
          } else {
            Word |= Bit;
            Slots[static_cast<std::size_t>(Slot)] = Weight;
          }
        });
        int Count = 0;
        for (std::size_t Word = 0; Word < Taken.size(); ++Word)
          for (; Taken[Word] != 0; Taken[Word] &= Taken[Word] - 1) {
            const auto Slot = static_cast<std::int32_t>(64 * Word) + std::countr_zero(Taken[Word]);
            Taps[static_cast<std::size_t>(Count++)] = {Base + Slot, Slots[static_cast<std::size_t>(Slot)]};
          }
        // The pixel trusted by how far the sound it is solved from misses it.
        double Target = FTrack.Pixels[At].Value - Gap, Miss = Target;
        for (int Tap = 0; Tap < Count; ++Tap) {
          const TTap& Each = Taps[static_cast<std::size_t>(Tap)];
          Target -= Each.Weight * (SampleGreyBias - Gap);
          Miss -= Each.Weight * (SampleGreyBias + Sound[static_cast<std::size_t>(Each.Sample)] - Gap);
        }
        Trust[At] = static_cast<float>(1 / (1 + Miss * Miss / TrustSquare));
        const double Information = Trust[At] / NoisePower;
        for (int Row = 0; Row < Count; ++Row) {
          const TTap& Own = Taps[static_cast<std::size_t>(Row)];
          const auto Sample = static_cast<std::size_t>(Own.Sample);
          Data.Right[Sample] += Information * Own.Weight * Target;
          for (int Column = Row; Column >= 0; --Column) {
            const int Lag = Own.Sample - Taps[static_cast<std::size_t>(Column)].Sample;
            if (Lag > Data.StoredLags) break;
            Data.Entry(Sample, Lag) +=
                static_cast<float>(Information * Own.Weight * Taps[static_cast<std::size_t>(Column)].Weight);
          }
        }
      }
    });
  return Data;
}

int TDrawnGrid::StoredLags() const {
  // Drawn pixels twice the kernel's support apart, along the innermost
  // band, and a sample either side for the nearest ray's rounding.
  const double Inner = std::max(1.0, FFrame.TurnMiddles[TurnCount - 1] - FFrame.PixelsPerTurn) / FFrame.Scale();
  const double Support = FKernel.Support(NegligibleWeight * FKernel.Largest());
  const double Span = 2 * Support * TurnSamples / (2 * std::numbers::pi * Inner) + 2;
  return std::min(TSoundData::Lags, static_cast<int>(std::ceil(Span)));
}

double TDrawnGrid::HeldOutMisfit(const std::vector<double>& Sound) const {
  return RobustMisfit(FTrack, EveryZone, true, 1, [&](int, std::size_t At) { return PredictedGrey(At, Sound); });
}

double TDrawnGrid::TrialMisfit(const std::vector<double>& Sound, int Reach) {
  FitKernel(Reach, Sound, nullptr, GridTrialZones);
  return RobustMisfit(FTrack, GridTrialZones, false, TrialStride,
                      [&](int, std::size_t At) { return PredictedGrey(At, Sound); });
}

bool TDrawnGrid::ChooseDrawing(const std::vector<double>& Sound, double FirstTrialMisfit) {
  FReport.Tried = true;
  FReport.Scale = FFrame.Scale();
  FReport.FirstTrialMisfit = FirstTrialMisfit;
  // The grid's phase, the same whatever was drawn on it, is found with the
  // nearest rays' drawing.
  std::vector<TGridChoice> Tried;
  std::size_t Best = 0;
  for (const auto& Phase : Phases) {
    ShowCells(TGridDrawing::NearestRay, Phase[0], Phase[1], GridTrialZones);
    Tried.push_back({TGridDrawing::NearestRay, Phase, 0, TrialMisfit(Sound, TrialReach)});
    if (Tried.back().Misfit < Tried[Best].Misfit) Best = Tried.size() - 1;
  }
  // A picture drawn on a pixel grid shows it: the grid at another phase
  // fits it far worse. Where every phase fits alike (strokes, a vector
  // drawing) there is no grid to read.
  double Second = -1;
  for (std::size_t Phase = 0; Phase < Tried.size(); ++Phase)
    if (Phase != Best && (Second < 0 || Tried[Phase].Misfit < Second)) Second = Tried[Phase].Misfit;
  FReport.GridShown = Second >= GridContrast * Tried[Best].Misfit;
  if (!FReport.GridShown) {
    Note(Tried[Best]);
    FReport.TrialMisfit = Tried[Best].Misfit;
    return false;
  }
  const std::array<double, 2> Phase = Tried[Best].Phase;
  std::vector<std::vector<double>> LedSounds;
  for (const double Lead : Leads) LedSounds.push_back(Led(Sound, Lead));
  for (const TGridDrawing Drawing : Drawings) {
    ShowCells(Drawing, Phase[0], Phase[1], GridTrialZones);
    for (std::size_t At = 0; At < Leads.size(); ++At)
      if (Leads[At] != 0 || Drawing != TGridDrawing::NearestRay)
        Tried.push_back({Drawing, Phase, Leads[At], TrialMisfit(LedSounds[At], TrialReach)});
  }
  std::stable_sort(Tried.begin(), Tried.end(),
                   [](const TGridChoice& One, const TGridChoice& Other) { return One.Misfit < Other.Misfit; });
  // Each drawing at its best lead contends: what the trials cannot tell
  // apart is which drawing a picture shows, not a sound a little earlier.
  FContenders.clear();
  for (const TGridChoice& Choice : Tried) {
    const bool Contending = std::any_of(FContenders.begin(), FContenders.end(),
                                        [&](const TGridChoice& Other) { return Other.Drawing == Choice.Drawing; });
    if (!Contending && FContenders.size() < MostContenders &&
        Choice.Misfit <= Tried.front().Misfit * (1 + ContenderMargin))
      FContenders.push_back(Choice);
  }
  Note(Tried.front());
  FReport.TrialMisfit = Tried.front().Misfit;
  if (!(Tried.front().Misfit < FirstTrialMisfit)) return false;
  FReport.Reach = ChooseReach(Tried.front(), Sound);
  return true;
}

int TDrawnGrid::ChooseReach(const TGridChoice& Best, const std::vector<double>& Sound) {
  ShowCells(Best.Drawing, Best.Phase[0], Best.Phase[1], GridTrialZones);
  const std::vector<double> Start = Led(Sound, Best.Lead);
  int Reach = TrialReach;
  double Misfit = Best.Misfit;
  for (int Other = 1; Other <= MostReach; ++Other) {
    if (Other == TrialReach) continue;
    const double OtherMisfit = TrialMisfit(Start, Other);
    if (OtherMisfit < Misfit) Reach = Other, Misfit = OtherMisfit;
  }
  return Reach;
}

void TDrawnGrid::Note(const TGridChoice& Choice) {
  FReport.Drawing = Choice.Drawing;
  FReport.PhaseDown = Choice.Phase[0], FReport.PhaseAcross = Choice.Phase[1];
  FReport.Lead = Choice.Lead;
}

void TDrawnGrid::Round(std::vector<double>& Sound, TPixelTrust& Trusted, bool First, bool HoldOut,
                       const std::vector<double>* Reading) {
  FitKernel(FReport.Reach, Sound, First ? nullptr : &Trusted, EveryZone);
  const TSoundData Data = PixelData(Sound, NoisePower(Sound), HoldOut, Trusted);
  if (Reading) Sound = *Reading;
  SolveMostProbableShared(Sound, Data, Reading != nullptr, PosteriorRefits);
}

void TDrawnGrid::Solve(std::vector<double>& Sound, const std::vector<double>& Reading) {
  // Drawings the trials could not tell apart each take a first round from
  // their own start, the held-out pixels left out; the one that then
  // explains those best goes on. The first solve starts from the first
  // stage's reading: the prior is first fitted to the start, and that
  // stage's prior, wrong for a resampled grid, has smoothed its solution,
  // which the next priors then keep (a Lanczos-resized ray painting 24.8 dB
  // from the solution, 29.0 from the reading; 17.8 and 28.0 on a nearest
  // drawing enlarged 1.4 times). Where the reading is poor and the smoothing
  // right (a photograph's, a tune's), the winning drawing's round from the
  // solution explains the held-out pixels better and goes on instead.
  const std::vector<double> Start = Sound;
  TPixelTrust Trusted;
  double Best = -1;
  for (const TGridChoice& Choice : FContenders) {
    std::vector<double> Trial = Led(Start, Choice.Lead);
    const std::vector<double> TrialReading = Led(Reading, Choice.Lead);
    TPixelTrust Trust;
    ShowCells(Choice.Drawing, Choice.Phase[0], Choice.Phase[1], EveryZone);
    Round(Trial, Trust, true, true, &TrialReading);
    const double Misfit = HeldOutMisfit(Trial);
    if (Best >= 0 && !(Misfit < Best)) continue;
    Best = Misfit;
    Note(Choice);
    Sound = std::move(Trial);
    Trusted = std::move(Trust);
  }
  if (FContenders.size() > 1) ShowCells(FReport.Drawing, FReport.PhaseDown, FReport.PhaseAcross, EveryZone);
  std::vector<double> FromSolution = Led(Start, FReport.Lead);
  TPixelTrust SolutionTrust;
  Round(FromSolution, SolutionTrust, true, true);
  FReport.FromReading = !(HeldOutMisfit(FromSolution) < Best);
  if (!FReport.FromReading) {
    Sound = std::move(FromSolution);
    Trusted = std::move(SolutionTrust);
  }
  for (FReport.Rounds = 1; FReport.Rounds < Rounds; ++FReport.Rounds)
    Round(Sound, Trusted, false, FReport.Rounds + 1 == Rounds);
  const double Gain = SettleSoundGain(FTrack.GapGrey, Sound);
  for (int Unknown = 0; Unknown < FKernel.Unknowns(); ++Unknown) FKernel[Unknown] *= Gain;
  FKernel.Update();
  FReport.KernelGain = FKernel.Gain();
  FReport.SpreadDown = FKernel.Spread(true);
  FReport.SpreadAcross = FKernel.Spread(false);
}
