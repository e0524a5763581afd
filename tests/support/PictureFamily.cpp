/*
 * Makes one picture of the family, both as files and as a raster. The sound is drawn and degraded,
 * then goes one of three ways: saved as it is, warped in memory by our own resampler, or passed
 * through ImageMagick as files. Each way leaves the final pixels in the bitmap and the PNG file,
 * with the true geometry beside them.
 */
#include "PictureFamily.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>
#include <utility>

#include "PictureFiles.h"
#include "SvgSpiral.h"
#include "encoder/SpiralDrawing.h"
#include "picture/JpegReader.h"

namespace {

// A family sound's 441,000 samples over its 20 seconds.
constexpr std::int32_t SampleRate = 22050;

struct TDrawingName {
  TFamilyDrawing Drawing;
  const char* Name;
};

// Read in both directions by the two name functions, so names must differ: the first match wins.
constexpr TDrawingName DrawingNames[] = {{TFamilyDrawing::Rays, "rays"},
                                         {TFamilyDrawing::Nearest, "nearest"},
                                         {TFamilyDrawing::Strokes, "strokes"},
                                         {TFamilyDrawing::Svg, "svg"}};

void WriteFile(const std::filesystem::path& File, const std::vector<std::uint8_t>& Bytes) {
  std::ofstream Out(File, std::ios::binary);
  Out.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
  // Flushing here brings out a late write error, which the stream's destructor would swallow.
  if (!Out.flush()) throw std::runtime_error("cannot write " + File.string());
}

TBitmap24 Drawing(const TFamilySound& Sound, TFamilyDrawing Kind, const TSpiralLayout& Layout,
                  TTurns Turns, const std::filesystem::path& Folder) {
  TBitmap24 Picture;
  switch (Kind) {
    case TFamilyDrawing::Rays:
      DrawSpiral(Sound.Samples, SampleRate, Layout, {TDrawingKind::Rays, Turns}, Picture);
      break;
    case TFamilyDrawing::Nearest:
      DrawSpiral(Sound.Samples, SampleRate, Layout, {TDrawingKind::Nearest, Turns}, Picture);
      break;
    case TFamilyDrawing::Strokes:
      DrawSpiral(Sound.Samples, SampleRate, Layout, {TDrawingKind::Strokes, Turns}, Picture);
      break;
    // The only drawing that uses Folder: the raster is read back from the file rendered there.
    case TFamilyDrawing::Svg:
      WriteSvgSpiral(Sound.Samples, Layout, Turns, Folder / "drawn.svg");
      RenderSvg(Folder / "drawn.svg", Layout, Folder / "drawn.png");
      Picture = LoadedPng(Folder / "drawn.png");
      break;
  }
  return Picture;
}

// True when a field differs from the value that leaves the picture alone: 1 for Scale and Light,
// 255 for White, 0 for the others. A new field that does damage by itself must be tested here too,
// or a warp setting only that field is skipped.
bool Warps(const TDamage& Warp) {
  return Warp.Scale != 1 || Warp.TurnDegrees != 0 || Warp.MoveRows != 0 || Warp.MoveColumns != 0 ||
         Warp.Keystone != 0 || Warp.Barrel != 0 || Warp.SoftSigma != 0 || Warp.Light != 1 ||
         Warp.GrainSigma != 0 || Warp.Black != 0 || Warp.White != 255 || Warp.JpegQuality != 0;
}

}  // namespace

const char* FamilyDrawingName(TFamilyDrawing Drawing) {
  for (const TDrawingName& Named : DrawingNames)
    if (Named.Drawing == Drawing) return Named.Name;
  return "";
}

TFamilyDrawing FamilyDrawingNamed(const std::string& Name) {
  for (const TDrawingName& Named : DrawingNames)
    if (Name == Named.Name) return Named.Drawing;
  throw std::invalid_argument("no drawing of the family is named '" + Name + "'");
}

TScratchFolder::TScratchFolder() {
  // mkdtemp replaces the six X's in place, so the string must be writable and holds the real path
  // afterwards.
  std::string Pattern = (std::filesystem::temp_directory_path() / "korvane-family-XXXXXX").string();
  if (!::mkdtemp(Pattern.data())) throw std::runtime_error("cannot make a folder in " + Pattern);
  FPath = Pattern;
}

TScratchFolder::~TScratchFolder() {
  // With an error code remove_all reports a failure instead of throwing, which a destructor must
  // not do.
  std::error_code Ignored;
  std::filesystem::remove_all(FPath, Ignored);
}

TFamilyPicture DrawFamilyPicture(const TFamilySound& Sound, TFamilyDrawing Kind,
                                 std::int32_t TrackWidth, TTurns Turns, const TFamilyDamage& Damage,
                                 const std::filesystem::path& Folder) {
  TFamilyPicture Result;
  if (Folder.empty()) Result.Scratch = std::make_shared<const TScratchFolder>();
  const std::filesystem::path Into = Folder.empty() ? Result.Scratch->Path() : Folder;
  TSpiralLayout Layout;
  Layout.TrackWidth = TrackWidth;
  Result.Drawn = Sound.Samples;
  Result.Bitmap = Drawing(Sound, Kind, Layout, Turns, Into);
  Degrade(Damage.Degradation, Result.Bitmap);
  // Blur and grain move nothing, so the layout's own centre holds, at scale 1 and bearing 90,
  // until a warp replaces it.
  Result.Truth = {static_cast<double>(Layout.CentreRow), static_cast<double>(Layout.CentreColumn), 1, 90, {}};
  Result.PngFile = Into / "picture.png";
  // Quality 85 gives picture.jpg beside picture.png; quality 0 makes both paths picture.png.
  Result.File = Damage.Warp.JpegQuality != 0 ? Into / "picture.jpg" : Result.PngFile;

  if (!Warps(Damage.Warp)) {
    SavePng(Result.Bitmap, Result.PngFile);
  } else if (Damage.Tool == TWarpTool::Ours) {
    TDamagedPicture Damaged = DamagedDrawing(std::move(Result.Bitmap), Layout, Damage.Warp);
    Result.Bitmap = std::move(Damaged.Picture);
    Result.Truth = Damaged.Truth;
    SavePng(Result.Bitmap, Result.PngFile);
    if (!Damaged.JpegFile.empty()) WriteFile(Result.File, Damaged.JpegFile);
  } else {
    // A name of its own keeps convert's input apart from its output, which may be picture.png.
    SavePng(Result.Bitmap, Into / "undamaged.png");
    Result.Truth = MagickDamaged(Into / "undamaged.png", Layout, Damage.Warp, Damage.Filter, Result.File);
    if (Damage.Warp.JpegQuality != 0) {
      ReadJpegFile(Result.File.string(), Result.Bitmap);
      SavePng(Result.Bitmap, Result.PngFile);
    } else {
      // File is PngFile here, so the PNG is already written.
      Result.Bitmap = LoadedPng(Result.File);
    }
  }
  // Comes last because the branches above may replace the bitmap that the rows are built from.
  Result.Rows.Rebuild(Result.Bitmap);
  return Result;
}

TFamilyDamage MagickWarp(TMagickFilter Filter, double Scale, double TurnDegrees) {
  TFamilyDamage Damage;
  Damage.Tool = TWarpTool::Magick;
  Damage.Filter = Filter;
  Damage.Warp.Scale = Scale;
  Damage.Warp.TurnDegrees = TurnDegrees;
  return Damage;
}
