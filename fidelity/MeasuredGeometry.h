#pragma once
// The spiral of a picture as measured from the picture alone: where its
// centre is, how large it was drawn, how far it was turned, where each
// turn's band lies and how wide the bands are. All lengths are picture
// pixels.
#include <array>

#include "fidelity/PictureSampling.h"
#include "fidelity/TrackLayout.h"

struct TMeasuredGeometry {
  TPoint Centre;
  double PixelsPerTurn = 0;  // how far the band's middle falls along one turn
  double StartBearing = 0;   // degrees: where the first sample lies
  // The band's middle at each turn's first sample, the outermost turn first:
  // a continuous spiral or turns on whole columns, whatever was drawn.
  std::array<double, TurnCount> TurnMiddles{};
  double BandWidth = 0;      // across a band
  double Background = 0;     // the grey between the bands

  double Scale() const { return PixelsPerTurn / DrawnPixelsPerTurn; }  // picture per drawn pixel
  double OuterRadius() const { return TurnMiddles[0]; }
  // The band's middle at Fraction of a turn past the start.
  double MiddleAt(int Turn, double Fraction) const {
    return TurnMiddles[static_cast<std::size_t>(Turn)] - Fraction * PixelsPerTurn;
  }
  // Every turn a pitch inside the one before, from the outermost.
  void PlaceTurnsEvenly(double Outer) {
    for (int Turn = 0; Turn < TurnCount; ++Turn)
      TurnMiddles[static_cast<std::size_t>(Turn)] = Outer - Turn * PixelsPerTurn;
  }
};

// A picture that was not resized, nor turned but by quarter turns, keeps the
// drawn scale and a start a whole number of quarter turns from the drawn
// one: where the measurement is that close to them, they are taken exactly.
TMeasuredGeometry OnDrawnScaleAndStart(TMeasuredGeometry Measured);
