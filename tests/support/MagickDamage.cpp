#include "MagickDamage.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "ExternalTool.h"
#include "PictureFiles.h"
#include "encoder/Degradation.h"

namespace {

std::string Number(double Value) {
  char Text[32];
  std::snprintf(Text, sizeof Text, "%.6f", Value);
  return Text;
}

std::string Offset(std::int32_t Value) { return (Value >= 0 ? "+" : "") + std::to_string(Value); }

std::string Percent(std::uint8_t Grey) { return Number(Grey * 100.0 / 255) + "%"; }

// -distort Perspective's source and destination pairs, in its coordinates
// (x across, y down, pixel centres half a pixel in).
std::string KeystonePairs(const TDamage& Damage, std::int32_t Width, std::int32_t Height) {
  const TCornerPairs Corners = KeystoneCorners(Width, Height, Damage.Keystone);
  std::string Pairs;
  for (std::size_t Corner = 0; Corner < 4; ++Corner)
    for (const TPicturePoint& Point : {Corners.From[Corner], Corners.To[Corner]})
      Pairs += Number(Point.Column + 0.5) + "," + Number(Point.Row + 0.5) + " ";
  return Pairs;
}

// The light field is linear, so three corners fix it: -sparse-color
// Barycentric is the plane through them, at whole pixel coordinates.
std::string LightCorners(const TDamage& Damage, std::int32_t Width, std::int32_t Height) {
  std::string Corners;
  for (const auto& [Row, Column] : {std::pair{0, 0}, {0, Width - 1}, {Height - 1, 0}})
    Corners += std::to_string(Column) + "," + std::to_string(Row) + " gray(" +
               Number(100 * LightAt(Damage, Width, Height, Row, Column)) + "%) ";
  return Corners;
}

}  // namespace

const char* MagickFilterName(TMagickFilter Filter) {
  switch (Filter) {
    case TMagickFilter::Lanczos: return "Lanczos";
    case TMagickFilter::Mitchell: return "Mitchell";
    case TMagickFilter::Triangle: return "Triangle";
  }
  return "";
}

TTrueGeometry MagickDamaged(const std::filesystem::path& Drawn, const TSpiralLayout& Layout,
                            const TDamage& Damage, TMagickFilter Filter,
                            const std::filesystem::path& Damaged) {
  const std::string Background = "rgb(" + std::to_string(BackgroundGrey) + "," +
                                 std::to_string(BackgroundGrey) + "," + std::to_string(BackgroundGrey) + ")";
  std::vector<std::string> Optics{Drawn.string(), "-background", Background, "-virtual-pixel", "background"};
  const auto Width = static_cast<std::int32_t>(std::lround(Layout.Width * Damage.Scale));
  const auto Height = static_cast<std::int32_t>(std::lround(Layout.Height * Damage.Scale));
  // convert maps pixel centres: x + 0.5 becomes (x + 0.5) x new / old.
  const double ScaleAcross = static_cast<double>(Width) / Layout.Width;
  const double ScaleDown = static_cast<double>(Height) / Layout.Height;
  const TTrueFrame Frame = FrameOf(Damage, Layout, ScaleDown, ScaleAcross);
  const TPicturePoint Centre = Frame.PictureOf(Layout.CentreRow, Layout.CentreColumn);
  const TTrueGeometry Truth{Centre.Row, Centre.Column, ScaleAcross, 90 + Damage.TurnDegrees, Frame};
  if (Width != Layout.Width || Height != Layout.Height)
    Optics.insert(Optics.end(), {"-filter", MagickFilterName(Filter), "-resize",
                                 std::to_string(Width) + "x" + std::to_string(Height) + "!"});
  // -distort's coordinates put a pixel's centre half a pixel in; a positive
  // angle turns clockwise as the picture is shown.
  if (Damage.TurnDegrees != 0)
    Optics.insert(Optics.end(), {"-distort", "SRT",
                                 Number((Layout.CentreColumn + 0.5) * ScaleAcross) + "," +
                                     Number((Layout.CentreRow + 0.5) * ScaleDown) + " " +
                                     Number(Damage.TurnDegrees)});
  // An extent whose offset is minus the move puts the picture that far in.
  if (Damage.MoveRows != 0 || Damage.MoveColumns != 0)
    Optics.insert(Optics.end(), {"-gravity", "NorthWest", "-extent",
                                 std::to_string(Width) + "x" + std::to_string(Height) +
                                     Offset(-Damage.MoveColumns) + Offset(-Damage.MoveRows)});
  if (Damage.Keystone != 0) Optics.insert(Optics.end(), {"-distort", "Perspective", KeystonePairs(Damage, Width, Height)});
  // Barrel's A B C D: the lens-free radius is r (A r^3 + B r^2 + C r + D),
  // r in halves of the smaller side from the picture's middle.
  if (Damage.Barrel != 0) Optics.insert(Optics.end(), {"-distort", "Barrel", "0 " + Number(Damage.Barrel) + " 0 1"});
  if (Damage.SoftSigma != 0) Optics.insert(Optics.end(), {"-blur", "0x" + Number(Damage.SoftSigma)});
  if (Damage.Light != 1) Optics.insert(Optics.end(), {"(", "+clone", "-sparse-color", "Barycentric", LightCorners(Damage, Width, Height), ")",
                                 "-compose", "Multiply", "-composite"});

  std::vector<std::string> Processing;
  if (Damage.Black != 0 || Damage.White != 255)
    Processing.insert(Processing.end(), {"+level", Percent(Damage.Black) + "," + Percent(Damage.White)});
  if (Damage.JpegQuality != 0) {
    Processing.insert(Processing.end(), {"-quality", std::to_string(Damage.JpegQuality)});
    if (Damage.Colour == TJpegColour::Colour) Processing.insert(Processing.end(), {"-type", "TrueColor"});
  }
  // Without its dates and chunks the same damage writes the same file.
  Processing.insert(Processing.end(), {"-depth", "8", "-strip", Damaged.string()});
  if (Damage.GrainSigma == 0) {
    Optics.insert(Optics.end(), Processing.begin(), Processing.end());
    RunTool(MAGICK_CONVERT, Optics);
    return Truth;
  }
  // The sensor's grain comes between the optics and the processing, the
  // encoder's own seeded grain, which convert's noise cannot be made to match.
  const std::filesystem::path Seen = Damaged.parent_path() / "optics.png";
  Optics.insert(Optics.end(), {"-depth", "8", "-strip", Seen.string()});
  RunTool(MAGICK_CONVERT, Optics);
  TBitmap24 Picture = LoadedPng(Seen);
  Degrade({.NoiseSigma = Damage.GrainSigma, .Seed = Damage.GrainSeed}, Picture);
  const std::filesystem::path Grained = Damaged.parent_path() / "grained.png";
  SavePng(Picture, Grained);
  Processing.insert(Processing.begin(), Grained.string());
  RunTool(MAGICK_CONVERT, Processing);
  return Truth;
}
