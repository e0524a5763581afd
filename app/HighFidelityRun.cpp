/*
 * The decoder's samples pass through a temporary byte vector into the shared SampleBuffer, which
 * must be filled before WriteWaveFile saves it.
 */
#include "app/HighFidelityRun.h"

#include <cstdint>
#include <vector>

#include "app/Run.h"
#include "fidelity/FidelityDecoder.h"
#include "sound/PcmSamples.h"

void DecodeSpiralHighFidelity() {
  const TFidelityResult Result = DecodeFidelity(SourceView());
  const std::vector<std::uint8_t> Samples = PcmSamples(Result.Sound, SoundFormat.BitsPerSample);
  SampleBuffer.assign(Samples.begin(), Samples.end());
  WriteWaveFile();
}
