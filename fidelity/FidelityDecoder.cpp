#include "fidelity/FidelityDecoder.h"

#include <algorithm>
#include <optional>

#include "decoder/SampleExtraction.h"
#include "decoder/SpiralDecoder.h"
#include "fidelity/BandFit.h"
#include "fidelity/CoarseFrame.h"
#include "fidelity/ExactReads.h"
#include "fidelity/FrameFit.h"
#include "fidelity/ModelFit.h"
#include "fidelity/ModelSolve.h"
#include "fidelity/Rectification.h"
#include "fidelity/SpiralMeasurement.h"
#include "platform/Exceptions.h"

namespace {

// Pixels this far beyond a band's measured edge are kept: a blur's or a
// resampling's spread of the band into the gap.
constexpr double KeptBeyondEdge = 2;
constexpr int Rounds = 2;

constexpr int FirstReadings = 2;
// The anchors are told apart on the outermost and the innermost zone, where
// a pixel spans fewest and most samples.
constexpr TZoneMask AnchorZones{true, false, false, false, false, false, false, true};
// A blurred ray painting needs a second fit before its landings explain it
// better than the pixels' own places do.
constexpr int AnchorFits = 2;
// A picture whose frame moves no point of the track further than this from
// a similarity is read as it is: the band fit follows it that closely.
constexpr double PlainDeparture = 0.5;  // pixels
// Picture pixels per drawn one: a photograph at most this much larger than
// its drawing is read on the drawn grid (a 2000 x 2000 photograph of a
// drawing of that size takes 1.5 to 2 s more there, one of 3000 x 3000
// would take 2.3 s more).
constexpr double MostGridPhotographScale = 1.2;
// Frames fitted on the picture redrawn under the first: one such round
// settles the frame to a few hundredths of a pixel (a second and a third
// moved a 2.5 % keystone by 0.01 and 0.001 pixels).
constexpr int FrameRounds = 1;
// A first frame this close to a similarity leaves the band fit started on
// the picture as it is to give the frame.
constexpr double CoarseTolerance = 2;  // pixels
// Light this even is left as it is.
constexpr double EvenLight = 0.02;  // of the gain, from the least to the greatest
constexpr double LowestSample = -SampleGreyBias, HighestSample = 255 - SampleGreyBias;

// A first sound under the starting drawing of Anchor: read from every
// pixel, then again, Readings times in all, from the pixels as far as the
// reading before trusts them, so that a pixel far off its sample's others
// does not spoil it.
std::vector<double> StartingSound(const TMeasuredGeometry& Frame, const TTrackPixels& Track, TDrawingAnchor Anchor,
                                  const TZoneMask& Zones, int Readings, long& Shown) {
  TPictureModel Model = StartingModel(Frame, Track, Anchor);
  TPixelTrust Trust(Track.Pixels.size(), 1);
  std::vector<double> Sound;
  for (int Reading = 0; Reading < Readings; ++Reading) {
    if (Reading > 0) Trust = PixelTrust(Model, Track, Sound, Zones);
    Sound = FirstReading(PixelData(Model, Track, Trust, Zones), Shown);
  }
  return Sound;
}

// How far the drawing of Anchor, fitted to its own first sound, misses the
// zones that tell the anchors apart.
double AnchorMisfit(const TMeasuredGeometry& Frame, const TTrackPixels& Track, TDrawingAnchor Anchor) {
  long Shown = 0;
  const std::vector<double> Sound = StartingSound(Frame, Track, Anchor, AnchorZones, 1, Shown);
  TPictureModel Model = StartingModel(Frame, Track, Anchor);
  for (int Pass = 0; Pass < AnchorFits; ++Pass)
    FitDrawing(Model, Track, Sound, PixelTrust(Model, Track, Sound, AnchorZones), AnchorZones);
  return PixelMisfit(Model, Track, Sound, AnchorZones);
}

// The pixels' own places, unless a landing explains the anchor zones
// clearly better. Which ray a painter lands last or first is a claim about
// how the picture was drawn, and on a picture that shows none the same sound
// a sample earlier or later fits a landing about as well as the sound fits
// the pixels' places: resampled strokes came out within 1 % either way, and
// a sample off under the landing, while a ray painting's landings explain it
// by a quarter or more better, clean or under grain.
constexpr double LandingMargin = 0.02;

TDrawingAnchor ChooseAnchor(const TMeasuredGeometry& Frame, const TTrackPixels& Track) {
  TDrawingAnchor Best = TDrawingAnchor::PixelCentre;
  double BestMisfit = AnchorMisfit(Frame, Track, Best) * (1 - LandingMargin);
  for (const TDrawingAnchor Anchor : {TDrawingAnchor::LastLanding, TDrawingAnchor::FirstLanding}) {
    const double Misfit = AnchorMisfit(Frame, Track, Anchor);
    if (Misfit < BestMisfit) Best = Anchor, BestMisfit = Misfit;
  }
  return Best;
}

// The window's decode of the same picture, where it has one, and the pixels
// it read.
struct TExactDecode {
  std::vector<double> Sound;
  TLargeVector<std::uint8_t> Read;
};

// The sound read on the drawn grid, where the first stage explains the
// picture worse than its grain allows and a drawing on the grid fits the
// trial zones better, its first solve started from Reading, the first
// stage's reading; kept where it explains the held-out pixels better than
// the first stage's sound does. True where it is the result.
bool ReadOnDrawnGrid(TDrawnGrid& Grid, const TTrackPixels& Track, const std::vector<double>& Reading,
                     TFidelityResult& Result) {
  TFidelityReport& Report = Result.Report;
  const double FirstTrial = PixelMisfit(Report.Model, Track, Result.Sound, GridTrialZones);
  const bool Chosen = Grid.ChooseDrawing(Result.Sound, FirstTrial);
  std::vector<double> Sound = Result.Sound;
  double Misfit = -1;
  if (Chosen) {
    Grid.Solve(Sound, Reading);
    for (double& Sample : Sound) Sample = std::clamp(Sample, LowestSample, HighestSample);
    Misfit = Grid.HeldOutMisfit(Sound);
  }
  Report.Grid = Grid.Report();
  Report.Grid.FirstMisfit = Report.ModelMisfit;
  Report.Grid.Misfit = Misfit;
  if (!Chosen || !(Misfit < Report.ModelMisfit)) return false;
  Report.Grid.Used = true;
  Report.ModelMisfit = Misfit;
  Report.Gain = Report.Grid.KernelGain;
  Result.Sound = std::move(Sound);
  return true;
}

std::optional<TExactDecode> ExactDecode(const TRasterView& Source) {
  std::vector<std::uint8_t> Samples(SoundSamples);
  TNoProgress Silent;
  try {
    const TDecodeReport Report = DecodeSamples(Source, 2 * TurnSamples, Silent, Samples);
    return TExactDecode{std::vector<double>(Samples.begin(), Samples.end()), ExactReads(Source, Report)};
  } catch (const EKorvaneError&) {
    return std::nullopt;
  }
}

double DepartureOver(const TPictureFrame& Frame, const TMeasuredGeometry& Spiral) {
  return DepartureFromSimilarity(Frame, Spiral.Centre, InnerTrackRadius(Spiral), OuterTrackRadius(Spiral));
}

// The decode of a picture whose spiral lies true, its frame measured; the
// track read from the photograph's own pixels where there is one, Source
// its redrawing.
TFidelityResult DecodeInTruePlane(const TRasterView& Source, const TMeasuredGeometry& Frame,
                                  const TFramedPicture* Photograph = nullptr) {
  // The last solve leaves out some pixels, on which the solved sound and the
  // exact decode's are then judged: a sound the model solved for from the
  // other pixels against one read from others still, not one that follows
  // their grain.
  const std::optional<TExactDecode> Exact = ExactDecode(Source);
  const TLargeVector<std::uint8_t> NoneRead;
  const TLargeVector<std::uint8_t>& Read = Exact ? Exact->Read : NoneRead;
  const TTrackPixels Track = Photograph ? CollectTrackPixels(*Photograph, Frame, KeptBeyondEdge, Read)
                                        : CollectTrackPixels(Source, Frame, KeptBeyondEdge, Read);
  if (Track.Pixels.empty()) Fail(TMessage::NoSpiralBands);
  TFidelityResult Result;
  TFidelityReport& Report = Result.Report;
  const TDrawingAnchor Anchor = ChooseAnchor(Frame, Track);
  Report.Model = StartingModel(Frame, Track, Anchor);
  Report.GrainSigma = Track.GrainSigma;
  Result.Sound = StartingSound(Frame, Track, Anchor, EveryZone, FirstReadings, Report.ShownSamples);
  const std::vector<double> Reading = Result.Sound;
  if (Report.ShownSamples == 0) Fail(TMessage::NoSpiralBands);
  for (Report.Rounds = 0; Report.Rounds < Rounds; ++Report.Rounds) {
    TPixelTrust Trust = PixelTrust(Report.Model, Track, Result.Sound);
    FitDrawing(Report.Model, Track, Result.Sound, Trust);
    if (Report.Rounds + 1 == Rounds)
      for (std::size_t At = 0; At < Trust.size(); ++At)
        if (Track.Pixels[At].HeldOut) Trust[At] = 0;
    SolveSound(Report.Model, Track, Trust, Result.Sound, Report.Rounds == 0);
  }
  Report.Gain = SettleGain(Report.Model, Result.Sound);
  // No pixel holds a sample beyond its grey less the bias.
  for (double& Sample : Result.Sound) Sample = std::clamp(Sample, LowestSample, HighestSample);
  Report.ModelMisfit = PixelMisfit(Report.Model, Track, Result.Sound, EveryZone, true);
  // The grid reads a photograph through its frame too, but its rounds take
  // about as long again as the first stage, which a photograph's frame has
  // made dearer: one much larger than its drawing is left to the first
  // stage, in its time. A picture only turned or resized, read through its
  // frame for its light, is read on the grid at any size.
  std::optional<TDrawnGrid> Grid;
  const bool OnAGrid = !Photograph || Frame.Scale() <= MostGridPhotographScale ||
                       DepartureOver(Photograph->Frame, Frame) < PlainDeparture;
  if (OnAGrid && WorthADrawnGrid(Frame, Track, Report.ModelMisfit)) {
    // The first stage's freed blocks are of other sizes than the grid's.
    ReleaseKeptBlocks();
    Grid.emplace(Frame, Track);
    if (!ReadOnDrawnGrid(*Grid, Track, Reading, Result)) Grid.reset();
  }
  if (Exact) {
    Report.ExactMisfit = Grid ? Grid->HeldOutMisfit(Exact->Sound)
                              : PixelMisfit(Report.Model, Track, Exact->Sound, EveryZone, true);
    if (Report.ExactMisfit <= Report.ModelMisfit) {
      Report.ExactKept = true;
      Result.Sound = Exact->Sound;
    }
  }
  return Result;
}

// The frame of a picture fitted to its bands, the band fit started on it as
// it is; sets Spiral to what that fit measured. Empty where the band fit
// finds no spiral there.
std::optional<TPictureFrame> BandFrame(const TRasterView& Source, const TFirstLook& Look, TMeasuredGeometry& Spiral) {
  try {
    Spiral = MeasureSpiral(Source, Look);
  } catch (const ESpiralGeometryError&) {
    return std::nullopt;
  }
  TPictureFrame Frame;
  Frame.Lens = UnbentLens(Source);
  return RefineFrame(Frame, Spiral, BandSightings(Source, Spiral));
}

// A photograph's or a scan's decode: redrawn in the true plane of Frame,
// the frame refitted there, and read from the last redrawing.
TFidelityResult DecodeRedrawn(const TRasterView& Source, TPictureFrame Frame, const TLightField& Light) {
  for (int Round = 0; Round < FrameRounds; ++Round) {
    const TRectifiedPicture Rectified(Source, Frame, Source.Width, Source.Height, Light);
    const TMeasuredGeometry Spiral = MeasureSpiral(Rectified.View());
    Frame = RefineFrame(Frame, Spiral, BandSightings(Rectified.View(), Spiral));
  }
  const TRectifiedPicture Rectified(Source, Frame, Source.Width, Source.Height, Light);
  const TMeasuredGeometry Spiral = MeasureSpiral(Rectified.View());
  const TFramedPicture Photograph{Source, Frame, Light, Source.Width, Source.Height};
  TFidelityResult Result = DecodeInTruePlane(Rectified.View(), Spiral, &Photograph);
  TFidelityReport& Report = Result.Report;
  Report.Rectified = true;
  Report.PictureFrame = Frame;
  Report.Departure = DepartureOver(Frame, Spiral);
  Report.LeastLight = Light.Lowest();
  Report.MostLight = Light.Highest();
  return Result;
}

}  // namespace

TFidelityResult DecodeFidelity(const TRasterView& Source) {
  const TFirstLook Look = FirstLook(Source);
  const TLightField Light(Source, Look.Ring.Background);
  TMeasuredGeometry Spiral;
  const std::optional<TPictureFrame> Banded = BandFrame(Source, Look, Spiral);
  const bool LightIsEven = Light.Highest() - Light.Lowest() < EvenLight;
  if (Banded && DepartureOver(*Banded, Spiral) < PlainDeparture && LightIsEven)
    return DecodeInTruePlane(Source, Spiral);
  // Where the band fit started on the picture as it is may have told one
  // turn from the next wrongly, the first frame from the edges decides.
  const TCoarseFrame Coarse = CoarseFrame(Source, Look);
  if (Banded && Coarse.Departure < CoarseTolerance) return DecodeRedrawn(Source, *Banded, Light);
  return DecodeRedrawn(Source, Coarse.Frame, Light);
}
