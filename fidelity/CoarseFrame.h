#pragma once
// A first frame for a photograph or a scan whose bands lie too far from
// round for the band fit to tell one turn from the next: fitted to the
// picture's three edges that need no turn told, the disc's and the track's
// inner and outer (FrameFit.h).
//
// Model: along each of many rays from the dark disc's centroid, the disc
// ends where the grey rises half way to the background's, and the track
// begins and ends where the bands' contrast, averaged over a pitch, is half
// its level on that ray. The start is the bearing where both track edges
// jump by a pitch; points near it are left out. A second fit leaves out
// the points far off the first.
#include "fidelity/PictureFrame.h"
#include "fidelity/SpiralMeasurement.h"

struct TCoarseFrame {
  TPictureFrame Frame;
  double Departure = 0;  // from a similarity over the track (PictureFrame.h), pixels
};

// Raises ESpiralGeometryError when the picture holds no disc or no ring of
// bands, or too few edges for a fit.
TCoarseFrame CoarseFrame(const TRasterView& Picture, const TFirstLook& Look);
