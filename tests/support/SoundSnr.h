#pragma once
// The score of a decoded sound against the sound that was drawn, for the
// tests and the quality benchmark: 10 log10 of the drawn sound's variance
// over the decoding error's mean square, over every sample. The drawn sound
// is clipped to 235, as a picture holds it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "encoder/SpiralLayout.h"

template <class TDecoded>
double SnrOf(const std::vector<std::uint8_t>& Drawn, const TDecoded& Decoded) {
  double Mean = 0;
  for (const std::uint8_t Sample : Drawn) Mean += std::min(Sample, LoudestDrawable);
  Mean /= static_cast<double>(Drawn.size());
  double Signal = 0, Error = 0;
  for (std::size_t At = 0; At < Drawn.size(); ++At) {
    const double Truth = std::min(Drawn[At], LoudestDrawable);
    const double Miss = static_cast<double>(Decoded[At]) - Truth;
    Signal += (Truth - Mean) * (Truth - Mean);
    Error += Miss * Miss;
  }
  return 10 * std::log10(Signal / Error);
}
