/*
 * Builds a smooth gain field over a picture and evaluates it at a point. The constructor reduces
 * each whole block to one background level, fits six polynomial terms to those levels, and
 * rescales the terms so that the gain is relative. The fit, the outlier test and the rescaling all
 * go through the same evaluation that callers use, so during construction that evaluation yields
 * grey levels, and gains only after the terms are divided.
 */
#include "fidelity/LightField.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "fidelity/Median.h"

namespace {

constexpr std::int32_t BlockSide = 32;  // pixels
constexpr int ModeReach = 2;            // grey levels either side, for the smoothed count
constexpr int LevelReach = 5;           // grey levels either side of the mode, for its mean
// The light across a photograph stays within these shares of the
// background's grey as the picture shows it on the whole.
constexpr double LeastLight = 0.5, MostLight = 1.5;
constexpr std::size_t FewestBlocks = 12;
constexpr int GridSteps = 16;           // across and down, for the field's range

struct TBlockLevel {
  TPoint Middle;
  double Level;
};

// The mean luminance of the pixels near the block's commonest one among
// those the light can have made of the background's grey; none where the
// block holds none (the disc's, or one all band).
std::optional<double> BlockLevel(const TRasterView& Picture, std::int32_t Top, std::int32_t Left,
                                 double Background) {
  std::array<int, 256> Counts{};
  const std::int32_t Bottom = std::min(Picture.Height, Top + BlockSide);
  const std::int32_t Right = std::min(Picture.Width, Left + BlockSide);
  for (std::int32_t Row = Top; Row < Bottom; ++Row)
    for (std::int32_t Column = Left; Column < Right; ++Column)
      ++Counts[static_cast<std::size_t>(std::lround(LuminanceAt(Picture, Row, Column)))];
  // Rounding inward keeps both ends within the shares: a background of 101 gives 50.5 to 151.5, so
  // greys 51 to 151 count. A background of 200 gives 100 to 255, the top clamped to the table's
  // end.
  const int Least = std::clamp(static_cast<int>(std::ceil(LeastLight * Background)), 0, 255);
  const int Most = std::clamp(static_cast<int>(std::floor(MostLight * Background)), 0, 255);
  int Mode = 0, ModeCount = 0;
  for (int Grey = Least; Grey <= Most; ++Grey) {
    int Near = 0;
    for (int Other = std::max(Least, Grey - ModeReach); Other <= std::min(Most, Grey + ModeReach); ++Other)
      Near += Counts[static_cast<std::size_t>(Other)];
    // The strict comparison lets the darkest of equally common greys win.
    if (Near > ModeCount) Mode = Grey, ModeCount = Near;
  }
  if (ModeCount == 0) return std::nullopt;
  double Sum = 0, Count = 0;
  for (int Grey = std::max(Least, Mode - LevelReach); Grey <= std::min(Most, Mode + LevelReach); ++Grey) {
    Sum += Grey * Counts[static_cast<std::size_t>(Grey)];
    Count += Counts[static_cast<std::size_t>(Grey)];
  }
  // Count cannot be zero here: the mode's own window held pixels, and this wider one contains it.
  return Sum / Count;
}

// The order of these terms is the order of FTerms; the fit and GainAt both rely on it.
std::array<double, 6> Powers(double Down, double Across) {
  return {1, Down, Across, Down * Down, Down * Across, Across * Across};
}

}  // namespace

// Positions are taken from the middle in units of half the longer side, so they run from about -1
// to 1 and the squared terms stay comparable with the constant. The floor of 1 keeps the divisor
// from vanishing on a tiny picture.
TLightField::TLightField(const TRasterView& Picture, double Background)
    : FMiddle{(Picture.Height - 1) / 2.0, (Picture.Width - 1) / 2.0},
      FHalfSize(std::max(1.0, std::max(Picture.Height, Picture.Width) / 2.0)) {
  std::vector<TBlockLevel> Blocks;
  for (std::int32_t Top = 0; Top + BlockSide <= Picture.Height; Top += BlockSide)
    for (std::int32_t Left = 0; Left + BlockSide <= Picture.Width; Left += BlockSide) {
      if (const std::optional<double> Level = BlockLevel(Picture, Top, Left, Background))
        Blocks.push_back({{Top + (BlockSide - 1) / 2.0, Left + (BlockSide - 1) / 2.0}, *Level});
    }
  std::vector<bool> Kept(Blocks.size(), true);
  for (int Pass = 0; Pass < 2; ++Pass) {
    const auto Count = static_cast<Eigen::Index>(std::count(Kept.begin(), Kept.end(), true));
    if (Count < static_cast<Eigen::Index>(FewestBlocks)) return;
    Eigen::MatrixXd Design(Count, 6);
    Eigen::VectorXd Target(Count);
    Eigen::Index Row = 0;
    for (std::size_t At = 0; At < Blocks.size(); ++At) {
      if (!Kept[At]) continue;
      const std::array<double, 6> P = Powers((Blocks[At].Middle.Row - FMiddle.Row) / FHalfSize,
                                             (Blocks[At].Middle.Column - FMiddle.Column) / FHalfSize);
      for (int Term = 0; Term < 6; ++Term) Design(Row, Term) = P[static_cast<std::size_t>(Term)];
      Target(Row++) = Blocks[At].Level;
    }
    const Eigen::VectorXd Terms = Design.colPivHouseholderQr().solve(Target);
    for (int Term = 0; Term < 6; ++Term) FTerms[static_cast<std::size_t>(Term)] = Terms(Term);
    std::vector<double> Misses;
    // Every block is measured, those already left out too, so one dropped after the first pass can
    // count again.
    for (const TBlockLevel& Block : Blocks) Misses.push_back(std::abs(Block.Level - GainAt(Block.Middle)));
    // With a median miss of 0.2 levels the floor of 0.5 applies and the limit is 2 levels; with a
    // median of 1.5 it is 6.
    const double Limit = OutlierLimit(Misses, 0.5);
    for (std::size_t At = 0; At < Blocks.size(); ++At) Kept[At] = Misses[At] <= Limit;
  }
  // Gain 1 where the kept blocks are brightest.
  double Fullest = 0;
  // Outliers are passed over, so a blot's position cannot set the scale.
  for (std::size_t At = 0; At < Blocks.size(); ++At)
    if (Kept[At]) Fullest = std::max(Fullest, GainAt(Blocks[At].Middle));
  if (!(Fullest > 0)) {
    FTerms = {1, 0, 0, 0, 0, 0};
    return;
  }
  // The field is linear in its terms, so dividing each one divides the gain everywhere. The range
  // below must be taken after this.
  for (double& Term : FTerms) Term /= Fullest;
  FLowest = FHighest = GainAt(FMiddle);
  for (int Down = 0; Down <= GridSteps; ++Down)
    for (int Across = 0; Across <= GridSteps; ++Across) {
      // The steps reach the picture's edges and corners, beyond the outermost block middles, so
      // the highest gain can exceed 1.
      const double Gain = GainAt({Down * (Picture.Height - 1.0) / GridSteps, Across * (Picture.Width - 1.0) / GridSteps});
      FLowest = std::min(FLowest, Gain);
      FHighest = std::max(FHighest, Gain);
    }
}

double TLightField::GainAt(const TPoint& At) const {
  const std::array<double, 6> P = Powers((At.Row - FMiddle.Row) / FHalfSize, (At.Column - FMiddle.Column) / FHalfSize);
  double Gain = 0;
  for (std::size_t Term = 0; Term < P.size(); ++Term) Gain += FTerms[Term] * P[Term];
  return Gain;
}
