#pragma once
// Where the sound starts: the bearing of the ray on which the track's two
// ends lie, the outer turn's start and the inner turn's end.
//
// Model: the track is one continuous spiral, so its only marks of the start
// are its two ends. Drawing puts each end's last pixels on the start ray, so
// both ends reach past the ray by the same distance (half a drawn pixel),
// the outer one clockwise and the inner one counterclockwise. Measured as
// arcs from a trial ray, the ends stand at Outer x d + b and Inner x d - b,
// d the ray's error in radians and b that reach: two equations for both.
// An end is measured by sampling along the continued track, across the
// middle of its band, and taking where the grey falls to the background
// from the area under the step, which a symmetric blur does not move. Where
// one end is missing (cut off, or drawn too close to the background grey to
// show), the other gives the start with the reach taken as drawn.
#include "fidelity/MeasuredGeometry.h"

// The start to within a degree or so: on the straightened radius with the
// trial start at 90, the outermost band jumps by a pitch across the wedge
// between 90 and the true start.
double CoarseStartBearing(const TRasterView& Picture, const TMeasuredGeometry& Geometry);

// Sets StartBearing from the two ends. Returns the number of
// ends measured (0 leaves the geometry as it was).
int RefineStartBearing(const TRasterView& Picture, TMeasuredGeometry& Geometry);
