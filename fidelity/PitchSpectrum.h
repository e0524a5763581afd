#pragma once
// The ring of the picture the track covers, and its pitch (picture pixels per
// turn) from the radial spectrum of that ring.
//
// Model: around the disc the picture is a flat background grey with the
// track's bands on it; along any ray the bands repeat once per turn, with a
// phase that turns with the bearing. Each bearing sector's radial profile
// (the mean difference from the background at each radius) therefore has
// its strongest line at one cycle per pitch, whatever the sound drawn in it,
// and the powers of all sectors add up there. Nothing here depends on the
// drawn scale: a resized picture has its pitch scaled with it.
#include "fidelity/PictureSampling.h"

struct TTrackRing {
  double Background = 0;  // the commonest grey outside the disc
  double Inner = 0;       // radii from the centre, picture pixels
  double Outer = 0;
};

// Raises ESpiralGeometryError when no ring of bands stands out from the
// background.
TTrackRing FindTrackRing(const TRasterView& Picture, const TPoint& Centre, double DiscRadius);

// Picture pixels per turn. Raises ESpiralGeometryError when the ring shows no
// repeating bands.
double PitchFromSpectrum(const TRasterView& Picture, const TPoint& Centre,
                         const TTrackRing& Ring);
