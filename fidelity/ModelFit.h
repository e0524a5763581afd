#pragma once
// Estimating the drawing from the picture and a sound: the kernel along the
// track, the profile across the band and the grain of each zone, each the
// least-squares fit to the pixels with the other parts held, and how far
// each pixel is trusted (see the .cpp).
#include <array>
#include <vector>

#include "fidelity/PictureModel.h"

// One round of the drawing's estimate for Sound, in the zones Zones holds,
// each pixel weighed by its trust.
void FitDrawing(TPictureModel& Model, const TTrackPixels& Track, const std::vector<double>& Sound,
                const TPixelTrust& Trust, const TZoneMask& Zones = EveryZone);

// Every kept pixel's trust, 0 to 1, for Sound under Model, and each zone's
// grain from what the model leaves of its pixels.
TPixelTrust PixelTrust(TPictureModel& Model, const TTrackPixels& Track, const std::vector<double>& Sound,
                              const TZoneMask& Zones = EveryZone);

// The drawing's gain and the sound's loudness cannot be told apart from the
// pixels, which see only their product about the gap's grey. A sound of
// 8-bit PCM is silent at 128 and has its mean there within a level or two,
// while most drawings show a sample's grey as it is (a gain of 1, within a
// tenth or so): the most probable gain under both is found, the kernels
// scaled by it and the sound about the gap by its inverse. Returns the gain.
double SettleGain(TPictureModel& Model, std::vector<double>& Sound);
// The same for any model whose pixels see the sound about the gap's grey
// Gap: the sound is scaled, the gain returned for the model to take on.
double SettleSoundGain(double Gap, std::vector<double>& Sound);
