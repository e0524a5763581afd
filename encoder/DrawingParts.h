#pragma once
// What the drawings share: checking what they are given, the background and
// the disc, and the grey a sample is drawn as.
#include <algorithm>
#include <cstdint>
#include <span>

#include "decoder/SampleExtraction.h"
#include "encoder/SpiralLayout.h"
#include "platform/Bitmap24.h"

// The layout passes CheckLayout and Samples holds 40 turns of SampleRate
// div 2; std::invalid_argument otherwise.
void CheckDrawingInput(std::span<const std::uint8_t> Samples, std::int32_t SampleRate,
                       const TSpiralLayout& Layout);

inline void PaintGrey(TBitmap24& Picture, std::int32_t Row, std::int32_t Column, std::uint8_t Value) {
  std::uint8_t* Pixel = Picture.ScanLine(Row) + 3 * static_cast<std::size_t>(Column);
  std::fill_n(Pixel, 3, Value);
}

// The picture sized to the layout, background grey, with the disc of 0
// within DiscRadius of the centre pixel.
void PaintBackgroundAndDisc(const TSpiralLayout& Layout, TBitmap24& Picture);

// Sample values above the loudest drawable are drawn as it.
inline std::uint8_t DrawnValue(std::uint8_t Sample) {
  return static_cast<std::uint8_t>(std::min(Sample, LoudestDrawable) + SampleBias);
}

// The other drawings, one file each.
void DrawNearest(std::span<const std::uint8_t> Samples, std::int32_t SampleRate,
                 const TSpiralLayout& Layout, TTurns Turns, TBitmap24& Picture);
void DrawStrokes(std::span<const std::uint8_t> Samples, std::int32_t SampleRate,
                 const TSpiralLayout& Layout, TTurns Turns, TBitmap24& Picture);
