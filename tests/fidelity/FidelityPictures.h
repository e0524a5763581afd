#pragma once
// Pictures whose drawn sound is known, for measuring the high-fidelity
// decoder: speech spoken by espeak-ng and the demo tune (both made by the
// build, see CMakeLists.txt), drawn by the project's encoder and damaged by
// its seeded degradations.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "encoder/Degradation.h"
#include "encoder/SoundInput.h"
#include "encoder/SpiralDrawing.h"
#include "platform/Bitmap24.h"
#include "platform/RowTable.h"
#include "sound/WaveReader.h"

inline std::vector<std::uint8_t> SoundOf(const std::string& Path) {
  return FittedSamples(ReadWaveFile(Path), MakeWaveHeader(StandardSoundFormat()));
}

struct TDrawnPicture {
  TBitmap24 Bitmap;
  TRowTable Rows;
  TRasterView View() const { return Rows.View(Bitmap); }
};

inline void DrawPicture(const std::vector<std::uint8_t>& Sound, std::int32_t TrackWidth,
                        const TDegradation& Damage, TDrawnPicture& Picture) {
  TSpiralLayout Layout;
  Layout.TrackWidth = TrackWidth;
  DrawSpiral(Sound, 22050, Layout, Picture.Bitmap);
  Degrade(Damage, Picture.Bitmap);
  Picture.Rows.Rebuild(Picture.Bitmap);
}

// 10 log10 of the drawn sound's variance over the decoding error's mean
// square; the drawn sound is clipped to 235, as the picture holds it.
template <class TDecoded>
double SnrOf(const std::vector<std::uint8_t>& Drawn, const TDecoded& Decoded) {
  double Mean = 0;
  for (const std::uint8_t Sample : Drawn) Mean += std::min(Sample, LoudestDrawable);
  Mean /= static_cast<double>(Drawn.size());
  double Signal = 0, Error = 0;
  for (std::size_t At = 0; At < Drawn.size(); ++At) {
    const double Truth = std::min(Drawn[At], LoudestDrawable);
    Signal += (Truth - Mean) * (Truth - Mean);
    Error += (static_cast<double>(Decoded[At]) - Truth) * (static_cast<double>(Decoded[At]) - Truth);
  }
  return 10 * std::log10(Signal / Error);
}
