#pragma once
// The most probable sound behind a grainy reading (see the .cpp for the model).
#include <cstdint>
#include <vector>

// Sound holds the reading with its gaps filled; Held how many pixels were
// averaged into each sample (0 for a filled one). NoiseSigma is the grain
// of one pixel in grey levels. Replaces Sound by the estimate.
void SolveNoisySound(std::vector<double>& Sound, const std::vector<std::uint8_t>& Held,
                     double NoiseSigma);
