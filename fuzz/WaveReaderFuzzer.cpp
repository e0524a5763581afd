// Feeds arbitrary bytes to the WAV reader, as korvane-encode and the player
// read a sound file, and fits what it accepts to the system's sound length.
// A refusal is one of the system's errors; anything else (a crash, a leak, a
// sanitizer report, any other exception, samples that are not in the file)
// is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "encoder/SoundInput.h"
#include "platform/Exceptions.h"
#include "sound/WaveReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  try {
    const TWaveData Wave = ParseWave(std::span<const std::uint8_t>(Data, Size));
    if (Wave.Samples.size() > Size) std::abort();
    const TWaveHeader Header = MakeWaveHeader(StandardSoundFormat());
    if (FittedSamples(Wave, Header).size() != Header.DataSize) std::abort();
  } catch (const EKorvaneError&) {
  }
  return 0;
}
