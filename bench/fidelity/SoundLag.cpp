// fidelity_lag DRAWN.wav DECODED.wav: the whole-sample lag, -3 to 3, at
// which the decoded sound y agrees best with the drawn sound x: the L whose
// correlation of y[n] with x[n + L] is highest (over the n where every lag
// has both). 0 is a decode in step with the drawing; -1 one a sample late,
// its sample n being the drawn sample n - 1.
#include <cstdio>
#include <exception>

#include "SoundPair.h"
#include "tests/support/SoundSnr.h"

int main(int ArgCount, char** Args) {
  if (ArgCount != 3) {
    std::fprintf(stderr, "usage: fidelity_lag DRAWN.wav DECODED.wav\n");
    return 2;
  }
  try {
    const TSoundPair Pair = ReadSoundPair(Args[1], Args[2]);
    std::printf("%d\n", BestLagOf(Pair.Drawn, Pair.Decoded));
  } catch (const std::exception& Failure) {
    std::fprintf(stderr, "fidelity_lag: %s\n", Failure.what());
    return 1;
  }
  return 0;
}
