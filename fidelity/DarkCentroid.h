#pragma once
// The disc centre of a picture that may have been resized, turned, moved or
// recompressed: the centroid of the dark disc alone. Resampling and JPEG
// ringing leave stray dark pixels along the track, far enough from the disc
// to move a plain centroid by tens of pixels; each round keeps only the dark
// pixels within the disc's own radius (from its area) of the last centre.
#include "fidelity/PictureSampling.h"

struct TDarkDisc {
  TPoint Centre;
  double Radius = 0;  // of a round disc with the dark pixels' area
};

// Searches the whole picture. Raises ESpiralGeometryError when it holds no
// dark pixel.
TDarkDisc TrimmedDarkCentroid(const TRasterView& Picture);
