#pragma once
// The centre, the pitch and the outer band's radius, refined together from
// where the bands lie.
//
// Model: on the straightened radius (RingPixels.h) turn k's band has its
// middle at OuterRadius - Scale x inset(k), the insets being the drawn whole
// columns. A centre wrong by (dRow, dColumn) moves every band, seen along
// bearing t, by dColumn sin t - dRow cos t; a wrong pitch moves them in
// proportion to their inset and to the fraction of a turn. Each band's
// grey-weighted middle in each bearing sector is one observation of that
// linear model; the least-squares solution (Eigen's QR) moves the centre,
// sets the pitch and the outer radius, and a few rounds settle it. The
// weighted middle is unbiased wherever the blur of resampling or JPEG is
// symmetric, which it is for the resizes, turns and recompressions met.
#include "fidelity/MeasuredGeometry.h"
#include "fidelity/PitchSpectrum.h"

// The middle of the outermost band on the straightened radius, for a start.
// Raises ESpiralGeometryError when no band stands out.
double OutermostBandMiddle(const TRasterView& Picture, const TMeasuredGeometry& Geometry,
                           const TTrackRing& Ring);

// Rounds of the joint fit. Raises ESpiralGeometryError when too few bands
// can be measured for it.
void RefineCentreAndPitch(const TRasterView& Picture, TMeasuredGeometry& Geometry, int Rounds);

// The band's width across, from the bands folded onto one: the distance
// between the two half-height crossings of their mean profile. Raises
// ESpiralGeometryError when the folded bands are too faint, too narrow or
// too wide to be a track.
double MeasureBandWidth(const TRasterView& Picture, const TMeasuredGeometry& Geometry);

// The radii that hold the whole track, a pitch to spare either side.
double InnerTrackRadius(const TMeasuredGeometry& Geometry);
double OuterTrackRadius(const TMeasuredGeometry& Geometry);
