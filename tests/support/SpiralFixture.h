#pragma once
// A real spiral picture for the window's and the run's tests, drawn by the
// project's own encoder: a slow saw tooth, so the sound is easy to recognise.
#include <filesystem>
#include <vector>

#include "encoder/PictureImage.h"
#include "encoder/SpiralDrawing.h"
#include "picture/PngWriter.h"
#include "platform/Bitmap24.h"

inline std::vector<std::uint8_t> SawTooth() {
  std::vector<std::uint8_t> Samples(441000);
  for (std::size_t At = 0; At < Samples.size(); ++At)
    Samples[At] = static_cast<std::uint8_t>(60 + (At / 50) % 120);
  return Samples;
}

inline std::filesystem::path WriteSpiralPicture(const std::filesystem::path& Path) {
  TBitmap24 Picture;
  DrawSpiral(SawTooth(), 22050, TSpiralLayout{}, Picture);
  SavePngFile(TruecolourImage(Picture), Path.string());
  return Path;
}
