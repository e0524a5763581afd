#pragma once
// Filling the samples that no pixel holds (see the .cpp for the model).
#include <cstdint>
#include <vector>

struct TFillCounts {
  long Autoregressive = 0;  // samples filled by the autoregressive solve or continuation
  long Linear = 0;          // samples filled along a straight line
};

// Replaces every sample of Sound whose Held entry is 0; the held ones stay.
// With ChooseByHeldOut, a block keeps straight lines where they predict its
// held-out known samples far better than the autoregressive solve does.
TFillCounts FillGaps(std::vector<double>& Sound, const std::vector<std::uint8_t>& Held,
                     bool ChooseByHeldOut = true);

// Straight lines between the held neighbours, the ends repeating the
// nearest held sample: the quick fill where a first guess is enough.
void FillLinear(std::vector<double>& Sound, const std::vector<std::uint8_t>& Held);
