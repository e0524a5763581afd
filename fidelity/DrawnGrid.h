#pragma once
// The drawing on its own pixel grid, then resampled: the forward model's
// second stage, for a picture whose greys were constant on the pixels of
// the grid it was drawn on (a ray painter's, a drawing that gives each
// pixel one sample) before it was resized, blurred or turned.
//
//   pixel p = gap + sum over drawn pixels q of K(u(p) - q) x (20 + x(s(q)) - gap)
//
// u(p) is the pixel's place on the drawn grid: the measured centre, scale
// and turn (the start bearing's distance from the drawn one) place the
// grid, and its phase, whether the centre lies on a drawn pixel's middle or
// on its edge, each way, is estimated. s(q) is the sample drawn pixel q
// shows: the one whose ray passes nearest its middle where that lies within
// the band, or the first or the last whose ray a ray painter lands on q;
// where none, q shows the gap. K is the picture's resampling and blur, the
// same about its middle either way (a resampler's filter, a blur, a turn's
// interpolation), as weights on quarters of a drawn pixel, bilinear
// between them; its sum is the drawing's gain. The first stage's model
// (PictureModel.h) applies its kernel at each pixel's own place along the
// track, which fits a drawing whose greys vary smoothly in the plane but
// not a sharp one resampled: there each picture pixel is a weighted sum of
// a few drawn pixels, each showing one particular sample.
//
// Estimated from the picture and the first stage's sound: the grid's phase
// with the nearest rays' drawing (a picture that fits every phase alike
// shows no grid and is left to the first stage), then every drawing, each with a short
// kernel on the outermost and the innermost zone, where a pixel spans
// fewest and most samples, with that sound and with it a sample earlier
// and later (a ray painter's first and last
// landings look like a sound a sample apart); where the best fits
// those pixels better than the first stage does (of two the trials cannot
// tell apart, the one that explains the held-out pixels better after a
// round), its kernel and the sound are refined in turn for a fixed number
// of rounds, the kernel a least squares fit with the sound held and each
// pixel trusted by a Cauchy weight of its miss, the sound the most
// probable under the autoregressive prior (NoisySolve.h). The last solve leaves out the held-out pixels, on
// which the caller judges the grid's sound against the first stage's.
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "fidelity/NoisySolve.h"
#include "fidelity/PictureModel.h"
#include "fidelity/TrackPixels.h"
#include "platform/Memory.h"

enum class TGridDrawing { NearestRay, FirstLanding, LastLanding };

// The resampling kernel, on quarters of a drawn pixel out to Reach either
// way, each node sharing its weight (its unknown) with its mirror through
// the middle; bilinear between the nodes.
class TGridKernel {
 public:
  static constexpr int NodesPerPixel = 4;
  explicit TGridKernel(int Reach = 1);
  int Reach() const { return FReach; }
  int Side() const { return FSide; }  // nodes across
  int Unknowns() const { return static_cast<int>(FWeights.size()); }
  int UnknownOf(int Row, int Column) const {
    const int Flat = Row * FSide + Column;
    return std::min(Flat, FSide * FSide - 1 - Flat);
  }
  double& operator[](int Unknown) { return FWeights[static_cast<std::size_t>(Unknown)]; }
  double operator[](int Unknown) const { return FWeights[static_cast<std::size_t>(Unknown)]; }
  // Once the weights are set: every node's weight, for Node.
  void Update();
  double Node(int Row, int Column) const { return FNodes[static_cast<std::size_t>(Row * FSide + Column)]; }
  // The weight at Low and Right of the way from node (Row, Column) to the next ones.
  double Between(int Row, int Column, double Low, double Right) const {
    const double* Top = &FNodes[static_cast<std::size_t>(Row * FSide + Column)];
    const double* Bottom = Top + FSide;
    return (1 - Low) * ((1 - Right) * Top[0] + Right * Top[1]) + Low * ((1 - Right) * Bottom[0] + Right * Bottom[1]);
  }
  double Largest() const;  // of the weights' sizes
  // How far from the middle, each way, the nodes of at least Negligible
  // weight reach, drawn pixels.
  double Support(double Negligible) const;
  // What a drawn grid of one grey gives, and the kernel's spread down and
  // across (the root of its second moments), drawn pixels.
  double Gain() const;
  double Spread(bool Down) const;

 private:
  int FReach, FSide;
  std::vector<double> FWeights, FNodes;
};

struct TDrawnGridReport {
  bool Tried = false;      // the first stage missed the pixels by more than their grain
  bool GridShown = false;  // the picture fits one phase of the grid clearly better than the others
  bool Used = false;       // the grid's sound is the result
  TGridDrawing Drawing = TGridDrawing::NearestRay;
  double PhaseDown = 0, PhaseAcross = 0;  // of the drawn pixels' middles from the centre, drawn pixels
  double Scale = 1;                       // picture pixels per drawn one
  double Lead = 0;                        // samples the first stage's sound was taken earlier to start from
  int Reach = 0;                          // the rounds' kernel's, drawn pixels either way
  bool FromReading = true;                // the first solve from the first stage's reading, not its solution
  double KernelGain = 0, SpreadDown = 0, SpreadAcross = 0;
  // Grey levels squared (RobustMisfit): the best trial's and the first
  // stage's on the trial pixels, and the grid's and the first stage's on
  // the held-out pixels, each with its own sound.
  double TrialMisfit = 0, FirstTrialMisfit = 0, Misfit = -1, FirstMisfit = 0;
  int Rounds = 0;
};

// Whether a picture whose first stage misses its held-out pixels by
// FirstMisfit is worth reading on a drawn grid: not where that stage
// explains it nearly within its grain, nor where the grid would be finer
// than the picture.
bool WorthADrawnGrid(const TMeasuredGeometry& Frame, const TTrackPixels& Track, double FirstMisfit);

// The trial zones, on which a first stage's misfit is compared with the
// grid's trials.
constexpr TZoneMask GridTrialZones{true, false, false, false, false, false, false, true};

class TDrawnGrid {
 public:
  TDrawnGrid(const TMeasuredGeometry& Frame, const TTrackPixels& Track);
  // Tries every drawing and phase with Sound, the first stage's; true
  // where the best fits the trial zones better than FirstTrialMisfit.
  bool ChooseDrawing(const std::vector<double>& Sound, double FirstTrialMisfit);
  // The rounds: the first kernel fitted to Sound, the first stage's
  // solution, and the first solve started from Reading, that stage's reading
  // of the pixels before its prior; Sound becomes the grid's, its gain
  // settled.
  void Solve(std::vector<double>& Sound, const std::vector<double>& Reading);
  // RobustMisfit of the held-out pixels with Sound.
  double HeldOutMisfit(const std::vector<double>& Sound) const;
  const TDrawnGridReport& Report() const { return FReport; }

 private:
  struct TPlace {
    float Down, Across;  // on the drawn grid, drawn pixels from the centre
  };
  // A picture point's place on the drawn grid, drawn pixels from the centre.
  TPoint DrawnOf(const TPoint& Picture) const;
  void ShowCells(TGridDrawing Drawing, double PhaseDown, double PhaseAcross, const TZoneMask& Zones);
  // The drawn pixels within the kernel's reach of a place, and where the
  // place falls between the kernel's nodes, the same for all of them.
  struct TWindow {
    std::int32_t FirstRow, FirstColumn;
    int Rows, Columns;
    int NodeRow, NodeColumn;  // the first drawn pixel's lower node; a row or column on, four nodes less
    double Low, Right;        // the place's fraction past it
  };
  TWindow WindowAt(const TPlace& Place) const;
  template <class TVisit>
  void ForShownCells(const TWindow& Window, TVisit&& Visit) const;
  double PredictedGrey(std::size_t At, const std::vector<double>& Sound) const;
  void FitKernel(int Reach, const std::vector<double>& Sound, const TPixelTrust* Trust, const TZoneMask& Zones);
  // The power of the misses of the pixels with Sound that are grain.
  double NoisePower(const std::vector<double>& Sound) const;
  // With a kernel of Reach fitted to Sound, on the trial zones: fitted to
  // every KernelStride-th of their pixels, judged on every TrialStride-th.
  double TrialMisfit(const std::vector<double>& Sound, int Reach);
  struct TGridChoice {
    TGridDrawing Drawing;
    std::array<double, 2> Phase;
    double Lead;
    double Misfit;
  };
  void Note(const TGridChoice& Choice);
  // The kernel's reach for the rounds: the one whose kernel, fitted to a
  // few of the trial pixels under Best, explains the others best. A kernel
  // that reaches further than the picture's resampling fits its spare nodes
  // to the grain and explains the others worse (a triangle filter's
  // resize fits best at 1, most pictures at 2, Lanczos resizes at 3), and
  // a shorter one takes a fraction of the time.
  int ChooseReach(const TGridChoice& Best, const std::vector<double>& Sound);
  // A kernel fit to Sound, the trust and a solve; the first without trust,
  // the held-out pixels left out where HoldOut, the solve started from
  // Reading (a reading, whose grain the prior's first fit allows for) where
  // given, else from Sound.
  void Round(std::vector<double>& Sound, TPixelTrust& Trusted, bool First, bool HoldOut,
             const std::vector<double>* Reading = nullptr);
  // The sound's equations from the pixels, each trusted by how far Sound
  // misses it against the grain's NoisePower (Trust, 0 for those left
  // out: the held-out pixels where HoldOut).
  TSoundData PixelData(const std::vector<double>& Sound, double NoisePower, bool HoldOut, TPixelTrust& Trust) const;
  // The most samples apart that one pixel's drawn pixels show.
  int StoredLags() const;

  const TMeasuredGeometry& FFrame;
  const TTrackPixels& FTrack;
  double FCos, FSin;                  // of the picture's turn from the drawn grid
  TLargeVector<TPlace> FPlaces;       // each track pixel's
  std::int32_t FHalf = 0, FSide = 0;  // drawn pixels either side of the centre, and across the map
  TLargeVector<std::int32_t> FShown;  // each drawn pixel's sample, -1 for the gap
  double FPhaseDown = 0, FPhaseAcross = 0;
  TGridKernel FKernel;
  std::vector<TGridChoice> FContenders;
  TDrawnGridReport FReport;
};
