#pragma once
// One decoder pass: disc centre, unwrapping, column means, tracks, samples.
#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "decoder/DiscCentre.h"
#include "decoder/TrackScan.h"
#include "decoder/Unwrapping.h"
#include "platform/Bitmap24.h"
#include "platform/Progress.h"

struct TDecodeReport {
  TCentre Centre{};
  std::array<std::int32_t, TrackLimit> TrackColumns{};
  int TracksFound = 0;
};

// Called once the tracks are found, before the samples are extracted and
// before a picture without tracks fails, for callers that want to see the
// pass (the command line's --verbose and --unwrapped), bad pictures most.
// The raster they are shown keeps all its columns.
using TDecodeInspector = std::function<void(const TDecodeReport&, const TUnwrapped& Unwrapped)>;

// Unwraps Source around its disc centre and fills Samples (its whole length)
// with the decoded sound, driving Progress: maximum the unwrapped row count,
// one step per unwrapped row. Raises EInvalidOp when the centre window holds
// no dark pixel and ENoSoundTrack when no track is found; Samples is then
// left as it was. Samples holds TrackLimit turns of SampleRate div 2 rows.
// Counted, when given, holds Source's dark pixels of the centre window as
// they were counted while it loaded (TDarkRowCount), which the pass then
// does not count again.
TDecodeReport DecodeSamples(const TRasterView& Source, std::int32_t SampleRate,
                            TProgress& Progress, std::span<std::uint8_t> Samples,
                            const TDecodeInspector& Inspect = {}, const TDarkSums* Counted = nullptr);

// Without an inspector the pass keeps only the first rows of the unwrapped
// raster and reads every later row at the tracks those rows show, checked
// against the tracks of the whole turn (see SpiralDecoder.cpp): an eighth of
// the turn, in whole pieces of the work, which guessed every track of every
// picture it was tried on that the decoder reads well.
constexpr std::int32_t SurveyRowsFor(std::int32_t SampleRate) { return UnwrappedHeightFor(SampleRate) / 8 / 32 * 32; }

// DecodeSamples keeping SurveyRows rows (at least one, at most all) when it
// has no inspector.
TDecodeReport DecodeSamplesSurveying(const TRasterView& Source, std::int32_t SampleRate,
                                     TProgress& Progress, std::span<std::uint8_t> Samples,
                                     const TDecodeInspector& Inspect, std::int32_t SurveyRows,
                                     const TDarkSums* Counted = nullptr);
