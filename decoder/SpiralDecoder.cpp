// Placeholder until the decoder lands: leaves the samples as they are.
#include "decoder/SpiralDecoder.h"

TDecodeReport DecodeSamples(const TRasterView&, std::int32_t SampleRate, TProgress& Progress,
                            std::span<std::uint8_t>, const TDecodeInspector&) {
  Progress.SetMax(SampleRate / 2);
  return {};
}
