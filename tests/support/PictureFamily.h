#pragma once
// The picture family the fidelity tests and benchmarks read: each family
// sound drawn by one of the encoder's drawings or rasterised from an SVG by
// librsvg, then damaged by the encoder's own blur and grain and warped by our
// own resampler or by ImageMagick's, with the true geometry known. Every
// picture is a real file in a folder, and the raster it loads as.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "DamagedPicture.h"
#include "FamilySounds.h"
#include "MagickDamage.h"
#include "encoder/Degradation.h"
#include "encoder/SpiralLayout.h"
#include "platform/Bitmap24.h"
#include "platform/RowTable.h"

enum class TFamilyDrawing { Rays, Nearest, Strokes, Svg };

// The drawing's name ("rays", "nearest", "strokes", "svg"), and the drawing
// of a name (std::invalid_argument for another).
const char* FamilyDrawingName(TFamilyDrawing Drawing);
TFamilyDrawing FamilyDrawingNamed(const std::string& Name);

enum class TWarpTool { Ours, Magick };

struct TFamilyDamage {
  TDegradation Degradation;  // the encoder's blur and grain, done first
  TDamage Warp;              // resized, turned, moved, recompressed; nothing by default
  TWarpTool Tool = TWarpTool::Ours;
  TMagickFilter Filter = TMagickFilter::Lanczos;  // ImageMagick's resize filter
};

// ImageMagick resizing the drawing by Scale with Filter and turning it by
// TurnDegrees, and nothing else.
TFamilyDamage MagickWarp(TMagickFilter Filter, double Scale, double TurnDegrees);

// A folder of its own under the system's temporary folder, removed with all
// it holds when the last picture that uses it goes.
class TScratchFolder {
 public:
  TScratchFolder();
  ~TScratchFolder();
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return FPath; }

 private:
  std::filesystem::path FPath;
};

struct TFamilyPicture {
  TBitmap24 Bitmap;  // the picture as the decoder's reader loads it
  TRowTable Rows;
  TRasterView View() const { return Rows.View(Bitmap); }
  std::filesystem::path File;     // as a user would have it: picture.png, or picture.jpg
  std::filesystem::path PngFile;  // its pixels as PNG (the JPEG's as read), for the exact decoder
  std::vector<std::uint8_t> Drawn;  // the samples drawn
  TTrueGeometry Truth;
  std::shared_ptr<const TScratchFolder> Scratch;  // where the files are, when no folder was given
};

// Draws Sound at track width TrackWidth on Turns, in the default layout
// (2048 x 2048, centred), and damages it. Files go to Folder, or to a
// scratch folder of the picture's own when Folder is empty.
// std::runtime_error when a tool fails.
TFamilyPicture DrawFamilyPicture(const TFamilySound& Sound, TFamilyDrawing Drawing,
                                 std::int32_t TrackWidth, TTurns Turns, const TFamilyDamage& Damage,
                                 const std::filesystem::path& Folder = {});
