// fidelity_snr DRAWN.wav DECODED.wav: the signal-to-noise ratio in dB of a
// decoded sound against the sound that was drawn, over the 441,000 samples
// a picture holds: 10 log10 (sum (x - mean x)^2 / sum (y - x)^2). The drawn
// sound is fitted to 20 seconds and clipped to 235 as the encoder draws it;
// the decoded one may have 8 or 16 bits.
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <vector>

#include "encoder/SoundInput.h"
#include "tests/support/SoundSnr.h"

namespace {

std::vector<double> OnEightBitScale(const TWaveData& Wave) {
  std::vector<double> Values;
  if (Wave.BitsPerSample == 16) {
    for (std::size_t At = 0; At + 1 < Wave.Samples.size(); At += 2) {
      const auto Word = static_cast<std::int16_t>(Wave.Samples[At] | (Wave.Samples[At + 1] << 8));
      Values.push_back(128 + Word / 256.0);
    }
  } else {
    Values.assign(Wave.Samples.begin(), Wave.Samples.end());
  }
  return Values;
}

}  // namespace

int main(int ArgCount, char** Args) {
  if (ArgCount != 3) {
    std::fprintf(stderr, "usage: fidelity_snr DRAWN.wav DECODED.wav\n");
    return 2;
  }
  try {
    const std::vector<std::uint8_t> Drawn =
        FittedSamples(ReadWaveFile(Args[1]), MakeWaveHeader(StandardSoundFormat()));
    const std::vector<double> Decoded = OnEightBitScale(ReadWaveFile(Args[2]));
    if (Decoded.size() != Drawn.size()) throw std::runtime_error("the sounds differ in length");
    std::printf("%.2f\n", SnrOf(Drawn, Decoded));
  } catch (const std::exception& Failure) {
    std::fprintf(stderr, "fidelity_snr: %s\n", Failure.what());
    return 1;
  }
  return 0;
}
