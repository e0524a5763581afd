#pragma once
// The bearing terms of every row of a turn (a sine and a cosine in extended
// precision each, a tenth of a pass's processor time), worked out on a
// thread of their own while the picture loads and the second processor has
// nothing else to do. A pass that finds them ready reads them instead of
// working them out row by row; the values are the same, BearingTermsFor's.
#include <cstdint>
#include <memory>
#include <vector>

#include "decoder/Geometry.h"
#include "decoder/Unwrapping.h"

// Starts working out the terms for the rows of a turn at SampleRate, unless
// they are being worked out or ready already. Returns at once.
void PrepareBearings(std::int32_t SampleRate);

using TBearingTable = std::shared_ptr<const std::vector<TBearingTerms>>;

// The terms of rows 0 to at least Rows - 1 for Schedule's bearing step, once
// PrepareBearings has been asked for them (waiting for them if they are
// still being worked out); none otherwise, or where they could not be
// worked out, and the pass works them out itself.
TBearingTable PreparedBearings(const TSchedule& Schedule, std::int32_t Rows);
