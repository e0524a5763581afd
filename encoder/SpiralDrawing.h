#pragma once
// Drawing a sound as a spiral picture in the geometry the decoder reads.
#include <cstdint>
#include <span>

#include "encoder/SpiralLayout.h"
#include "platform/Bitmap24.h"

// Samples holds 40 turns of SampleRate div 2 samples, the outermost turn
// first; a sample v shows as the grey v + 20 (at most 255) on a background of
// BackgroundGrey around a disc of 0. The layout must pass CheckLayout
// (std::invalid_argument otherwise).
//
// Rays: each band pixel is painted where the decoder's sampling of that
// turn, row and column lands, so decoding gives the samples back wherever
// the picture has a pixel of its own for each row; where the circumference
// is shorter than a turn's samples, neighbouring rows share pixels and the
// last one painted is what is read.
void DrawSpiral(std::span<const std::uint8_t> Samples, std::int32_t SampleRate,
                const TSpiralLayout& Layout, const TDrawingStyle& Style, TBitmap24& Picture);

// Rays on whole turns: the drawing the decoder's own tests compare against
// sample by sample.
inline void DrawSpiral(std::span<const std::uint8_t> Samples, std::int32_t SampleRate,
                       const TSpiralLayout& Layout, TBitmap24& Picture) {
  DrawSpiral(Samples, SampleRate, Layout, TDrawingStyle{}, Picture);
}
