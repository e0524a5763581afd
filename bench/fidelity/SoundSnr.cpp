// fidelity_snr DRAWN.wav DECODED.wav: the signal-to-noise ratio in dB of a
// decoded sound against the sound that was drawn, over the 441,000 samples
// a picture holds: 10 log10 (sum (x - mean x)^2 / sum (y - x)^2). The drawn
// sound is fitted to 20 seconds and clipped to 235 as the encoder draws it;
// the decoded one may have 8 or 16 bits.
#include <cstdio>
#include <exception>

#include "SoundPair.h"
#include "tests/support/SoundSnr.h"

int main(int ArgCount, char** Args) {
  if (ArgCount != 3) {
    std::fprintf(stderr, "usage: fidelity_snr DRAWN.wav DECODED.wav\n");
    return 2;
  }
  try {
    const TSoundPair Pair = ReadSoundPair(Args[1], Args[2]);
    std::printf("%.2f\n", SnrOf(Pair.Drawn, Pair.Decoded));
  } catch (const std::exception& Failure) {
    std::fprintf(stderr, "fidelity_snr: %s\n", Failure.what());
    return 1;
  }
  return 0;
}
