#pragma once
// The spiral of a picture as measured from the picture alone: where its
// centre is, how large it was drawn, how far it was turned, how wide its
// bands are. A picture of the drawn geometry measures as centre on a whole
// pixel, scale 1, start bearing 90.
#include <optional>

#include "fidelity/PictureSampling.h"

struct TMeasuredGeometry {
  TPoint Centre;
  double PixelsPerTurn = 0;  // picture pixels the track moves inward per turn
  double StartBearing = 0;   // degrees: where the first sample lies
  double OuterRadius = 0;    // picture pixels: the outer band's middle at the start
  double BandWidth = 0;      // picture pixels across a band
  double EdgeBias = 0;       // picture pixels either track end reaches past the start ray
  double Background = 0;     // the grey between the bands

  double Scale() const;      // picture pixels per drawn pixel
};

// A picture that was only moved on its canvas, or recompressed, keeps the
// drawn pixel grid: scale 1, start 90, the centre on a whole pixel, whole
// drawn columns across a band. Where the measurement is that close to it,
// this is that geometry exactly, for the readings that rely on each pixel
// holding one sample; none otherwise.
std::optional<TMeasuredGeometry> OnDrawnGrid(const TMeasuredGeometry& Measured);
