#pragma once
// Reading the tracks down the unwrapped raster into 8-bit samples.
#include <cstdint>
#include <span>

#include "decoder/TrackScan.h"
#include "decoder/Unwrapping.h"

constexpr std::int32_t SampleBias = 20;       // subtracted from the mean of three
constexpr std::uint8_t SilenceSample = 128;  // the middle of the unsigned range

// Track k fills Samples[k * H, (k + 1) * H) with row i's sample
// ((red(i, p - 1) + red(i, p) + red(i, p + 1)) div 3 - 20) mod 256, H being
// the raster's height. A turn whose track was not found is silence, so the
// whole buffer is always written. Samples holds TrackLimit * H bytes;
// Unwrapped keeps at least ScannedColumns.
void ExtractSamples(const TTrackColumns& Tracks, const TUnwrapped& Unwrapped,
                    std::span<std::uint8_t> Samples);
