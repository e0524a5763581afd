#include "MagickDamage.h"

#include <cmath>
#include <string>
#include <vector>

#include "ExternalTool.h"

namespace {

std::string Number(double Value) {
  char Text[32];
  std::snprintf(Text, sizeof Text, "%.6f", Value);
  return Text;
}

std::string Offset(std::int32_t Value) { return (Value >= 0 ? "+" : "") + std::to_string(Value); }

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
  std::vector<std::string> Arguments{Drawn.string(), "-background", Background};
  const auto Width = static_cast<std::int32_t>(std::lround(Layout.Width * Damage.Scale));
  const auto Height = static_cast<std::int32_t>(std::lround(Layout.Height * Damage.Scale));
  // convert maps pixel centres: x + 0.5 becomes (x + 0.5) x new / old.
  const double ScaleAcross = static_cast<double>(Width) / Layout.Width;
  const double ScaleDown = static_cast<double>(Height) / Layout.Height;
  TTrueGeometry Truth{(Layout.CentreRow + 0.5) * ScaleDown - 0.5,
                      (Layout.CentreColumn + 0.5) * ScaleAcross - 0.5, ScaleAcross,
                      90 + Damage.TurnDegrees};
  if (Width != Layout.Width || Height != Layout.Height)
    Arguments.insert(Arguments.end(), {"-filter", MagickFilterName(Filter), "-resize",
                                       std::to_string(Width) + "x" + std::to_string(Height) + "!"});
  // -distort's coordinates put a pixel's centre half a pixel in; a positive
  // angle turns clockwise as the picture is shown.
  if (Damage.TurnDegrees != 0)
    Arguments.insert(Arguments.end(),
                     {"-virtual-pixel", "background", "-distort", "SRT",
                      Number(Truth.CentreColumn + 0.5) + "," + Number(Truth.CentreRow + 0.5) + " " +
                          Number(Damage.TurnDegrees)});
  // An extent whose offset is minus the move puts the picture that far in.
  if (Damage.MoveRows != 0 || Damage.MoveColumns != 0) {
    Arguments.insert(Arguments.end(), {"-gravity", "NorthWest", "-extent",
                                       std::to_string(Width) + "x" + std::to_string(Height) +
                                           Offset(-Damage.MoveColumns) + Offset(-Damage.MoveRows)});
    Truth.CentreRow += Damage.MoveRows;
    Truth.CentreColumn += Damage.MoveColumns;
  }
  if (Damage.JpegQuality != 0) {
    Arguments.insert(Arguments.end(), {"-quality", std::to_string(Damage.JpegQuality)});
    if (Damage.Colour == TJpegColour::Colour) Arguments.insert(Arguments.end(), {"-type", "TrueColor"});
  }
  // Without its dates and chunks the same damage writes the same file.
  Arguments.insert(Arguments.end(), {"-depth", "8", "-strip", Damaged.string()});
  RunTool(MAGICK_CONVERT, Arguments);
  return Truth;
}
