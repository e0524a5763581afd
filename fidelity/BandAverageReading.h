#pragma once
// Reading the sound of a resampled picture along its measured spiral.
//
// Model: resizing, turning and JPEG make every pixel a blend of its drawn
// neighbours, so no pixel holds one sample exactly; but across a band all
// drawn pixels of one sample hold the same grey, and blends of them keep it.
// Each sample is read where the measured spiral puts it, as the mean of
// bilinear values across the middle of its band (clear of the edges, where
// the gaps' background bleeds in), less the drawing's bias of 20. Samples
// whose band lies outside the picture (cut off by a crop) are left unknown.
#include <vector>

#include "fidelity/MeasuredGeometry.h"

// 40 turns of 11025 samples, the outermost first; NaN where unknown.
std::vector<double> ReadAcrossBands(const TRasterView& Picture, const TMeasuredGeometry& Geometry);
