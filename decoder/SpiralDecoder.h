#pragma once
// One decoder pass: disc centre, unwrapping, column means, tracks, samples.
#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "platform/Bitmap24.h"
#include "platform/Extended.h"
#include "platform/Progress.h"

struct TCentre {
  TExtended Row;
  TExtended Column;
};

constexpr int TrackLimit = 40;

struct TDecodeReport {
  TCentre Centre{};
  std::array<std::int32_t, TrackLimit> TrackColumns{};
  int TracksFound = 0;
};

// Called once the samples are extracted, before the unwrapped raster is
// released, for callers that want to see the pass (the command line's
// --verbose and --unwrapped).
using TDecodeInspector = std::function<void(const TDecodeReport&, const TBitmap24& Unwrapped)>;

// Unwraps Source around its disc centre and fills Samples (its whole length)
// with the decoded sound, driving Progress: maximum the unwrapped row count,
// one step per unwrapped row. Raises EInvalidOp when the centre window holds
// no dark pixel and ENoSoundTrack when no track is found.
TDecodeReport DecodeSamples(const TRasterView& Source, std::int32_t SampleRate,
                            TProgress& Progress, std::span<std::uint8_t> Samples,
                            const TDecodeInspector& Inspect = {});
