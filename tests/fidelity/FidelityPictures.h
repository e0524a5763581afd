#pragma once
// Pictures whose drawn sound is known, for measuring the high-fidelity
// decoder: speech spoken by espeak-ng and the demo tune (both made by the
// build, see CMakeLists.txt), drawn by the project's encoder and damaged by
// its seeded degradations.
#include <cstdint>
#include <string>
#include <vector>

#include "encoder/Degradation.h"
#include "encoder/SoundInput.h"
#include "encoder/SpiralDrawing.h"
#include "platform/Bitmap24.h"
#include "platform/RowTable.h"
#include "sound/WaveReader.h"
#include "tests/support/SoundSnr.h"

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
