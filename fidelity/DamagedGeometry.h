#pragma once
// The spiral's geometry measured from a picture that may have been resized,
// turned, moved on its canvas or recompressed, in this order: the trimmed
// dark centroid for a first centre; the ring of bands and its pitch from the
// radial spectrum; the outermost band; a coarse start from the jump of the
// outer band; the joint fit of centre, pitch and outer radius; the band
// width; the start from the track's two ends; a last fit for the outer
// radius at that start. Each step's model is in its own file.
#include "fidelity/MeasuredGeometry.h"

// Raises ESpiralGeometryError, with the step's message, for a picture that
// holds no spiral to measure.
TMeasuredGeometry MeasureSpiral(const TRasterView& Picture);
