#pragma once
// The score of a decoded sound against the sound that was drawn, for the
// tests and the quality benchmark: 10 log10 of the drawn sound's variance
// over the decoding error's mean square, over every sample; and the whole-
// sample lag at which the two agree best. The drawn sound is clipped to 235,
// as a picture holds it.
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

// The correlation of Decoded[n] with Drawn[n + Lag] over the n where every
// lag up to MostLag has both.
template <class TDecoded>
double CorrelationAt(const std::vector<std::uint8_t>& Drawn, const TDecoded& Decoded, int Lag, int MostLag) {
  const std::size_t First = static_cast<std::size_t>(MostLag), Last = Drawn.size() - static_cast<std::size_t>(MostLag);
  double DrawnMean = 0, DecodedMean = 0;
  for (std::size_t At = First; At < Last; ++At) {
    DrawnMean += std::min(Drawn[At + Lag], LoudestDrawable);
    DecodedMean += static_cast<double>(Decoded[At]);
  }
  DrawnMean /= static_cast<double>(Last - First);
  DecodedMean /= static_cast<double>(Last - First);
  double Both = 0, DrawnSquares = 0, DecodedSquares = 0;
  for (std::size_t At = First; At < Last; ++At) {
    const double X = std::min(Drawn[At + Lag], LoudestDrawable) - DrawnMean;
    const double Y = static_cast<double>(Decoded[At]) - DecodedMean;
    Both += X * Y;
    DrawnSquares += X * X;
    DecodedSquares += Y * Y;
  }
  return Both / std::sqrt(DrawnSquares * DecodedSquares);
}

// The L from -MostLag to MostLag whose correlation is highest: 0 for a decode
// in step with the drawing, -1 for one a sample late (its sample n is the
// drawn sample n - 1).
template <class TDecoded>
int BestLagOf(const std::vector<std::uint8_t>& Drawn, const TDecoded& Decoded, int MostLag = 3) {
  int Best = 0;
  double BestCorrelation = CorrelationAt(Drawn, Decoded, 0, MostLag);
  for (int Lag = -MostLag; Lag <= MostLag; ++Lag) {
    const double Correlation = CorrelationAt(Drawn, Decoded, Lag, MostLag);
    if (Correlation > BestCorrelation) Best = Lag, BestCorrelation = Correlation;
  }
  return Best;
}
