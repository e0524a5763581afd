#pragma once
// Where the sound starts: the bearing of the ray on which the track's two
// ends lie, the outer turn's start and the inner turn's end.
//
// Model: the track is one continuous spiral, so its only marks of the start
// are its two ends. Its first sample's pixels are centred on the start ray,
// so the outer end reaches half a drawn pixel clockwise past the ray
// whatever drew it: ray painters, nearest-sample painters, vector strokes
// (cairo's, librsvg's) all do, to a hundredth of a pixel. How far the inner
// end reaches past its last sample's ray is the drawing's own (from half a
// pixel counterclockwise past the start ray for a ray painter to half a
// pixel short of it for a nearest-sample painter), so the outer end alone
// gives the start, measured as an arc from a trial ray: Outer x d + b, d the
// ray's error in radians and b that reach. An end is measured by sampling
// along the continued track, across the middle of its band, and taking
// where the grey falls to the background from the area under the step
// against the grey of the end's last pixel. A blur dims that pixel and so
// pulls the place inward; the same measurement across the bands' edges,
// whose place the band's width gives, tells by how much, and that is taken
// off. Where the outer end is missing (cut off, or drawn too close to the
// background grey to show), the inner one gives the start with the reach
// taken as a ray painter's.
#include "fidelity/BandFit.h"
#include "fidelity/MeasuredGeometry.h"

// The start to within a degree or so: on the straightened radius with the
// trial start at 90, the outermost band jumps by a pitch across the wedge
// between 90 and the true start.
double CoarseStartBearing(const TRasterView& Picture, const TMeasuredGeometry& Geometry);

// Sets StartBearing from the outer end, or the inner one where the outer is
// missing; leaves it as it was where both are. Folded: the picture's bands
// folded onto one, whose edges show how far its blur moves the end's
// measurement.
void RefineStartBearing(const TRasterView& Picture, TMeasuredGeometry& Geometry, const TFoldedBands& Folded);
