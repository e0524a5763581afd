#pragma once
// The most probable sound of NoisySolve.h, its windows shared out among the
// program's threads.
//
// Each window of the solve depends only on the first estimate and the data
// around it, never on the windows solved before it, so the sound is cut into
// one part per thread at window boundaries, each part solved on its own
// with a block of context either side, and only its own blocks kept: the
// same sound as SolveMostProbable, to the bit.
#include <vector>

#include "fidelity/NoisySolve.h"

void SolveMostProbableShared(std::vector<double>& Sound, const TSoundData& Data, bool StartIsReading,
                             int PosteriorRefits = 0);
