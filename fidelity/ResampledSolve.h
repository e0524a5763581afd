#pragma once
// The most probable sound behind a resampled picture (see the .cpp for the
// model).
#include <vector>

#include "fidelity/MeasuredGeometry.h"

// Sound holds a first reading with its gaps filled (SoundSamples values on
// the 8-bit scale); it is replaced by the most probable sound under the
// resampling of the drawing that Geometry describes.
void SolveResampledSound(const TRasterView& Picture, const TMeasuredGeometry& Geometry,
                         std::vector<double>& Sound);
