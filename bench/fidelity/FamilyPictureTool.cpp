// family_picture NAME=VALUE... : one picture of the family the fidelity
// tests read, for FidelityBench.sh. Names and their defaults:
//   sound=tune|espeak|recorded (tune)   drawing=rays|nearest|strokes|svg (nearest)
//   width=3..7 (5)   turns=whole|continuous (continuous)
//   blur=SIGMA (0)   noise=SIGMA (0)   seed=N (1): the encoder's own damage, first
//   tool=ours|magick (ours)   filter=Lanczos|Mitchell|Triangle (Lanczos): who warps
//   scale=S (1)   turn=DEGREES (0)   rows=N (0)   columns=N (0)
//   keystone=FRACTION (0)   barrel=K1 (0): a camera off the axis, its lens
//   soft=SIGMA (0)   light=FRACTION (1)   grain=SIGMA (0)   levels=BLACK,WHITE (0,255)
//   jpeg=QUALITY (0)   folder=DIR (.)
// (TDamage in tests/support/DamagedPicture.h says what each does; the grain
// takes the seed too.) Writes DIR/picture.png (and DIR/picture.jpg after a
// JPEG round trip), DIR/words.txt, what is said in the sound (empty for the
// tune), and DIR/frame.txt, the true frame (TrueFrame.h): a line
// "homography" and its nine terms row by row, acting on (row, column, 1),
// and a line "lens", its centre row and column, radius and K1. Prints the
// picture as a user would have it, the same as PNG, the drawn sound's WAV
// file, and the true centre row and column, scale and start bearing.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

#include "PictureFamily.h"

namespace {

std::map<std::string, std::string> SettingsOf(int ArgCount, char** Args) {
  std::map<std::string, std::string> Settings{
      {"sound", "tune"}, {"drawing", "nearest"}, {"width", "5"},  {"turns", "continuous"},
      {"blur", "0"},     {"noise", "0"},         {"seed", "1"},   {"tool", "ours"},
      {"filter", "Lanczos"}, {"scale", "1"},     {"turn", "0"},   {"rows", "0"},
      {"columns", "0"},  {"keystone", "0"},      {"barrel", "0"}, {"soft", "0"},
      {"light", "1"},    {"grain", "0"},         {"levels", "0,255"}, {"jpeg", "0"},
      {"folder", "."}};
  for (int At = 1; At < ArgCount; ++At) {
    const std::string Arg = Args[At];
    const std::size_t Equals = Arg.find('=');
    if (Equals == std::string::npos || !Settings.contains(Arg.substr(0, Equals)))
      throw std::invalid_argument("unknown setting '" + Arg + "'");
    Settings[Arg.substr(0, Equals)] = Arg.substr(Equals + 1);
  }
  return Settings;
}

TMagickFilter FilterNamed(const std::string& Name) {
  for (const TMagickFilter Filter : {TMagickFilter::Lanczos, TMagickFilter::Mitchell, TMagickFilter::Triangle})
    if (Name == MagickFilterName(Filter)) return Filter;
  throw std::invalid_argument("no filter named '" + Name + "'");
}

TTurns TurnsNamed(const std::string& Name) {
  if (Name == "whole") return TTurns::Whole;
  if (Name == "continuous") return TTurns::Continuous;
  throw std::invalid_argument("turns must be whole or continuous, not '" + Name + "'");
}

std::uint8_t Level(const std::string& Text) {
  const int Value = std::stoi(Text);
  if (Value < 0 || Value > 255) throw std::invalid_argument("a level must be 0 to 255, not '" + Text + "'");
  return static_cast<std::uint8_t>(Value);
}

void SetLevels(const std::string& Text, TDamage& Warp) {
  const std::size_t Comma = Text.find(',');
  if (Comma == std::string::npos) throw std::invalid_argument("levels must be BLACK,WHITE, not '" + Text + "'");
  Warp.Black = Level(Text.substr(0, Comma));
  Warp.White = Level(Text.substr(Comma + 1));
}

void WriteFrame(const TTrueFrame& Frame, const std::filesystem::path& File) {
  std::ofstream Out(File);
  Out.precision(17);
  Out << "homography";
  for (int Row = 0; Row < 3; ++Row)
    for (int Column = 0; Column < 3; ++Column) Out << ' ' << Frame.Homography(Row, Column);
  Out << "\nlens " << Frame.Lens.Centre.Row << ' ' << Frame.Lens.Centre.Column << ' ' << Frame.Lens.Radius
      << ' ' << Frame.Lens.K1 << '\n';
  if (!Out.flush()) throw std::runtime_error("cannot write " + File.string());
}

}  // namespace

int main(int ArgCount, char** Args) {
  try {
    std::map<std::string, std::string> Settings = SettingsOf(ArgCount, Args);
    const TFamilySound Sound = FamilySound(FamilySoundKindNamed(Settings["sound"]));
    TFamilyDamage Damage;
    Damage.Degradation = {std::stod(Settings["blur"]), std::stod(Settings["noise"]),
                          std::stoull(Settings["seed"])};
    Damage.Tool = Settings["tool"] == "magick" ? TWarpTool::Magick : TWarpTool::Ours;
    if (Settings["tool"] != "magick" && Settings["tool"] != "ours")
      throw std::invalid_argument("tool must be ours or magick");
    Damage.Filter = FilterNamed(Settings["filter"]);
    Damage.Warp.Scale = std::stod(Settings["scale"]);
    Damage.Warp.TurnDegrees = std::stod(Settings["turn"]);
    Damage.Warp.MoveRows = std::stoi(Settings["rows"]);
    Damage.Warp.MoveColumns = std::stoi(Settings["columns"]);
    Damage.Warp.Keystone = std::stod(Settings["keystone"]);
    Damage.Warp.Barrel = std::stod(Settings["barrel"]);
    Damage.Warp.SoftSigma = std::stod(Settings["soft"]);
    Damage.Warp.Light = std::stod(Settings["light"]);
    Damage.Warp.GrainSigma = std::stod(Settings["grain"]);
    Damage.Warp.GrainSeed = std::stoull(Settings["seed"]);
    SetLevels(Settings["levels"], Damage.Warp);
    Damage.Warp.JpegQuality = std::stoi(Settings["jpeg"]);
    const TFamilyPicture Picture =
        DrawFamilyPicture(Sound, FamilyDrawingNamed(Settings["drawing"]), std::stoi(Settings["width"]),
                          TurnsNamed(Settings["turns"]), Damage, Settings["folder"]);
    std::ofstream(std::filesystem::path(Settings["folder"]) / "words.txt") << Sound.Words << "\n";
    WriteFrame(Picture.Truth.Frame, std::filesystem::path(Settings["folder"]) / "frame.txt");
    const TTrueGeometry& Truth = Picture.Truth;
    std::printf("%s %s %s %.6f %.6f %.8f %.6f\n", Picture.File.c_str(), Picture.PngFile.c_str(),
                Sound.File.c_str(), Truth.CentreRow, Truth.CentreColumn, Truth.Scale, Truth.StartBearing);
  } catch (const std::exception& Failure) {
    std::fprintf(stderr, "family_picture: %s\n", Failure.what());
    return 1;
  }
  return 0;
}
