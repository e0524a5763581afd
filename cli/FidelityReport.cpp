/*
 * Prints to standard output what the high-fidelity decode estimated, in lines that open with the
 * picture's name. PrintFidelityReport sets the order: the photograph's frame if the picture was
 * rectified, the turns, the zones, the drawn grid if one was tried, then the greys and the
 * misfits. The helpers read the report and change nothing in it. Misfits and noise are held as
 * squares, which is why they pass through a square root before being shown as grey levels.
 */
#include "cli/FidelityReport.h"

#include <cmath>
#include <cstdio>

namespace {

const char* AnchorName(TDrawingAnchor Anchor) {
  switch (Anchor) {
    case TDrawingAnchor::PixelCentre: return "each pixel shows the samples around its own place";
    case TDrawingAnchor::FirstLanding: return "each pixel shows the first sample whose ray lands on it";
    case TDrawingAnchor::LastLanding: return "each pixel shows the last sample whose ray lands on it";
  }
  return "";
}

const char* GridDrawingName(TGridDrawing Drawing) {
  switch (Drawing) {
    case TGridDrawing::NearestRay: return "the sample whose ray passes nearest its middle";
    case TGridDrawing::FirstLanding: return "the first sample whose ray lands on it";
    case TGridDrawing::LastLanding: return "the last sample whose ray lands on it";
  }
  return "";
}

// The drawn grid's drawing, the picture's resampling kernel on it, and
// whether it is the result.
void PrintDrawnGrid(const std::string& Picture, const TDrawnGridReport& Grid) {
  // When all phases fit alike, no phase, drawing or lead can be told from another, so those fields
  // are left out and only the scale and the best misfit are shown.
  if (!Grid.GridShown) {
    std::printf("%s: high fidelity: drawn grid: none shown, every phase of a grid of %.4f picture pixels fits "
                "alike (%.3f grey levels at best)\n",
                Picture.c_str(), Grid.Scale, std::sqrt(Grid.TrialMisfit));
    return;
  }
  std::printf("%s: high fidelity: drawn grid: each drawn pixel shows %s, %.4f picture pixels a drawn one, "
              "its middles %.1f, %.1f drawn pixels off the centre, from the first sound %+.1f samples on; misses the "
              "trial pixels by %.3f grey levels against %.3f",
              Picture.c_str(), GridDrawingName(Grid.Drawing), Grid.Scale, Grid.PhaseDown, Grid.PhaseAcross,
              Grid.Lead, std::sqrt(Grid.TrialMisfit), std::sqrt(Grid.FirstTrialMisfit));
  // A negative Misfit means there are no kernel figures to show, and the test also keeps the
  // square root from a negative number. The line begun above is still open here and is ended by
  // the printf that follows.
  if (Grid.Misfit >= 0)
    std::printf("; resampled by a kernel of reach %d, gain %.3f, spread %.2f down and %.2f across drawn pixels, "
                "solved first from the first stage's %s, %d rounds; misses the held-out pixels by %.3f grey levels "
                "against %.3f",
                Grid.Reach, Grid.KernelGain, Grid.SpreadDown, Grid.SpreadAcross,
                Grid.FromReading ? "reading" : "solution", Grid.Rounds, std::sqrt(Grid.Misfit),
                std::sqrt(Grid.FirstMisfit));
  std::printf("; %s\n", Grid.Used ? "its sound is the result" : "not used");
}

// How the turns' bands lie: how far, at most, from a pitch apart and from
// the drawn pitch rounded to whole pixels.
void PrintTurns(const std::string& Picture, const TMeasuredGeometry& Frame) {
  // Even is the largest distance of a turn from evenly spaced radii, Whole the largest from radii
  // on whole drawn pixels. A small Even beside a larger Whole points to one continuous spiral, the
  // reverse to bands that step from column to column.
  double Even = 0, Whole = 0;
  for (int Turn = 0; Turn < TurnCount; ++Turn) {
    const double Middle = Frame.TurnMiddles[static_cast<std::size_t>(Turn)];
    Even = std::max(Even, std::abs(Middle - (Frame.OuterRadius() - Turn * Frame.PixelsPerTurn)));
    // The product is rounded, not the pitch, so the error does not add up from turn to turn. With
    // a drawn pitch of 10.4, for instance, turn 2 lies at 20.8 and is compared with 21, where a
    // rounded pitch would give 20.
    Whole = std::max(Whole, std::abs(Middle - (Frame.OuterRadius() -
                                               Frame.Scale() * std::round(Turn * DrawnPixelsPerTurn))));
  }
  std::printf("%s: high fidelity: frame: centre at row %.4f, column %.4f; scale %.6f; start bearing %.4f "
              "degrees; bands %.3f pixels wide, the outermost at radius %.3f, the innermost at %.3f; "
              "turns within %.3f pixels of a pitch apart, within %.3f of whole drawn pixels\n",
              Picture.c_str(), Frame.Centre.Row, Frame.Centre.Column, Frame.Scale(), Frame.StartBearing,
              Frame.BandWidth, Frame.OuterRadius(), Frame.TurnMiddles[TurnCount - 1], Even, Whole);
}

// The profile's width where it stands at half its inside, and how far it
// takes to rise from a tenth to nine tenths on the outer edge.
void ProfileWidths(const TAcrossProfile& Profile, double& HalfWidth, double& Rise) {
  // Here -1 means that the level was never reached; the width or the rise that depends on it then
  // comes out as 0.
  int FirstHalf = -1, LastHalf = -1, Tenth = -1, NineTenths = -1;
  for (int Bin = 0; Bin < Profile.Bins(); ++Bin) {
    if (Profile[Bin] >= 0.5) {
      if (FirstHalf < 0) FirstHalf = Bin;
      LastHalf = Bin;
    }
  }
  // Runs from the outermost bin inwards, so it meets the outer edge first. A bin at nine tenths is
  // also above a tenth, so NineTenths never exceeds Tenth and the rise is not negative.
  for (int Bin = Profile.Bins() - 1; Bin >= 0; --Bin) {
    if (Tenth < 0 && Profile[Bin] >= 0.1) Tenth = Bin;
    if (NineTenths < 0 && Profile[Bin] >= 0.9) NineTenths = Bin;
  }
  // The 1 counts both end bins: at 10 bins a pixel, bins 20 to 69 would give 50 / 10 = 5 pixels. A
  // dip below half between the two ends is not taken off.
  HalfWidth = FirstHalf < 0 ? 0 : (LastHalf - FirstHalf + 1.0) / TAcrossProfile::PerPixel;
  Rise = Tenth < 0 || NineTenths < 0 ? 0 : (Tenth - NineTenths) / static_cast<double>(TAcrossProfile::PerPixel);
}

void PrintZones(const std::string& Picture, const TPictureModel& Model) {
  const bool Whole = Model.Anchor != TDrawingAnchor::PixelCentre;
  std::printf("%s: high fidelity: drawing: %s; per zone of five turns, outermost first:\n", Picture.c_str(),
              AnchorName(Model.Anchor));
  for (int Zone = 0; Zone < ZoneCount; ++Zone) {
    const TZoneModel& Part = Model.Zones[static_cast<std::size_t>(Zone)];
    const double Gain = Part.Along.Gain(Whole), Centroid = Part.Along.Centroid(Whole);
    double Spread = 0;
    for (int Bin = 0; Bin < Part.Along.Bins(); ++Bin) {
      const double Offset = Part.Along.BinMiddle(Bin) - Centroid;
      // The second moment about the centroid, with absolute weights so that negative lobes widen
      // the spread instead of cancelling it. The printf below divides it by the gain's size and
      // takes the root, or shows 0 for a gain of 0. With a gain of 1, two bins of width 1 and
      // weight 0.5 at offsets -1 and +1 give a spread of 1.
      Spread += std::abs(Part.Along[Bin]) * Part.Along.BinWidth(Bin) * Offset * Offset;
    }
    double HalfWidth = 0, Rise = 0;
    // Only the first of the zone's profiles is measured, and its figures are printed for the whole
    // zone.
    ProfileWidths(Part.Across[0], HalfWidth, Rise);
    std::printf("%s: high fidelity:   zone %d: kernel gain %.3f, centre %+.3f samples, spread %.3f samples; "
                "band %.2f pixels at half height, edge rising over %.2f pixels; residual %.2f grey levels\n",
                Picture.c_str(), Zone, Gain, Centroid, Gain != 0 ? std::sqrt(Spread / std::abs(Gain)) : 0,
                HalfWidth, Rise, std::sqrt(Part.NoisePower));
  }
}

// A photograph's or a scan's frame: the homography (true plane's row,
// column to the picture's, before the lens) and the lens terms.
void PrintPictureFrame(const std::string& Picture, const TFidelityReport& Report) {
  const auto& H = Report.PictureFrame.Homography;
  const TLens& Lens = Report.PictureFrame.Lens;
  // The lens terms are printed together with their radius because k1 and k2 are stated for
  // distances in units of it and mean nothing alone.
  std::printf("%s: high fidelity: photograph: %.2f pixels from a resized or turned picture, read "
              "through its frame into its true plane; homography [%.6g %.6g %.6g; %.6g %.6g %.6g; %.6g %.6g %.6g]; lens about "
              "row %.1f, column %.1f, k1 %+.5f, k2 %+.5f per %.0f pixels; light from %.3f to %.3f\n",
              Picture.c_str(), Report.Departure, H[0], H[1], H[2], H[3], H[4], H[5], H[6], H[7], H[8],
              Lens.Centre.Row, Lens.Centre.Column, Lens.K1, Lens.K2, Lens.Radius, Report.LeastLight,
              Report.MostLight);
}

}  // namespace

void PrintFidelityReport(const std::string& Picture, const TFidelityReport& Report) {
  if (Report.Rectified) PrintPictureFrame(Picture, Report);
  PrintTurns(Picture, Report.Model.Frame);
  PrintZones(Picture, Report.Model);
  if (Report.Grid.Tried) PrintDrawnGrid(Picture, Report.Grid);
  // With a gain of 1 the gap cancels out and a sample shows as its value plus the bias; a smaller
  // gain pulls it towards the gap. For a gap of 10, a gain of 0.5 and a value plus bias of 110,
  // the grey is 10 + 0.5 x 100 = 60.
  std::printf("%s: high fidelity: greys: a sample shows as the gap %.1f + %.3f x (its value + %.0f - the gap); "
              "grain %.2f grey levels; %ld of %d samples shown by some pixel\n",
              Picture.c_str(), Report.Model.Gap, Report.Gain, SampleGreyBias, Report.GrainSigma,
              Report.ShownSamples, SoundSamples);
  std::printf("%s: high fidelity: %d rounds; the model misses the pixels by %.3f grey levels with the "
              "solved sound",
              Picture.c_str(), Report.Rounds, std::sqrt(Report.ModelMisfit));
  // A negative value means there is no misfit of the exact decode to compare with; the line then
  // ends after the solved sound's.
  if (Report.ExactMisfit >= 0)
    std::printf(", by %.3f with the exact decode's", std::sqrt(Report.ExactMisfit));
  std::printf("\n");
  if (Report.ExactKept)
    std::printf("%s: high fidelity: the model explains the picture no better than the exact decode does: "
                "the exact decode is the result\n",
                Picture.c_str());
  // Output to a pipe or a file is held back in a buffer, so this sends the whole report out now
  // and keeps it ahead of whatever is written next.
  std::fflush(stdout);
}
