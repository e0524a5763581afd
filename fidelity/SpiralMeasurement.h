#pragma once
// The spiral's geometry measured from the picture alone, which may have been
// drawn by any program, resized, turned, moved on its canvas or recompressed,
// in this order: the trimmed dark centroid for a first centre; the ring of
// bands and its pitch from the radial spectrum; the outermost band; a coarse
// start from the jump of the outer band; the joint fit of centre, pitch and
// every turn's band; the band width; the start from the track's outer end;
// the drawn scale and start where the picture keeps them; a last fit of the
// centre and the bands. Each step's model is in its own file.
#include "fidelity/DarkCentroid.h"
#include "fidelity/MeasuredGeometry.h"
#include "fidelity/PitchSpectrum.h"

// The first three steps, which a first frame for a photograph takes too.
struct TFirstLook {
  TDarkDisc Disc;
  TTrackRing Ring;
  double Pitch = 0;
};
TFirstLook FirstLook(const TRasterView& Picture);

// Raises ESpiralGeometryError, with the step's message, for a picture that
// holds no spiral to measure.
TMeasuredGeometry MeasureSpiral(const TRasterView& Picture, const TFirstLook& Look);
inline TMeasuredGeometry MeasureSpiral(const TRasterView& Picture) { return MeasureSpiral(Picture, FirstLook(Picture)); }
