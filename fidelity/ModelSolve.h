#pragma once
// The most probable sound under the picture model: every kept pixel a linear
// view of the samples its kernel reaches, weighed by its zone's grain, and
// the autoregressive prior of NoisySolve.h over the sound (see the .cpp).
#include <vector>

#include "fidelity/NoisySolve.h"
#include "fidelity/PictureModel.h"

// What the pixels of Zones say about the sound, as normal equations, each
// pixel weighed by its trust (ModelFit.h).
TSoundData PixelData(const TPictureModel& Model, const TTrackPixels& Track, const TPixelTrust& Trust,
                     const TZoneMask& Zones = EveryZone);

// A first sound: each sample read from the pixels alone as if no other
// sample shared them, and the samples no pixel shows on straight lines
// between their neighbours (the solve fills them from the sound's model).
// The number of samples some pixel shows is Held.
std::vector<double> FirstReading(const TSoundData& Data, long& Held);

// Replaces Sound, a first reading or an earlier solution, by the most
// probable sound under Model.
void SolveSound(const TPictureModel& Model, const TTrackPixels& Track, const TPixelTrust& Trust,
                std::vector<double>& Sound, bool StartIsReading);
