// fidelity_lag DRAWN.wav DECODED.wav: the whole-sample lag, -3 to 3, at
// which the decoded sound y agrees best with the drawn sound x: the L whose
// correlation of y[n] with x[n + L] is highest (over the n where every lag
// has both). 0 is a decode in step with the drawing; -1 one a sample late,
// its sample n being the drawn sample n - 1.
#include <cmath>
#include <cstdio>
#include <exception>

#include "SoundPair.h"

namespace {

constexpr int MostLag = 3;

double Correlation(const TSoundPair& Pair, int Lag) {
  const std::size_t First = MostLag, Last = Pair.Drawn.size() - MostLag;  // exclusive
  double DrawnMean = 0, DecodedMean = 0;
  for (std::size_t At = First; At < Last; ++At) {
    DrawnMean += Pair.Drawn[At + Lag];
    DecodedMean += Pair.Decoded[At];
  }
  DrawnMean /= static_cast<double>(Last - First);
  DecodedMean /= static_cast<double>(Last - First);
  double Both = 0, DrawnSquares = 0, DecodedSquares = 0;
  for (std::size_t At = First; At < Last; ++At) {
    const double X = Pair.Drawn[At + Lag] - DrawnMean, Y = Pair.Decoded[At] - DecodedMean;
    Both += X * Y;
    DrawnSquares += X * X;
    DecodedSquares += Y * Y;
  }
  return Both / std::sqrt(DrawnSquares * DecodedSquares);
}

}  // namespace

int main(int ArgCount, char** Args) {
  if (ArgCount != 3) {
    std::fprintf(stderr, "usage: fidelity_lag DRAWN.wav DECODED.wav\n");
    return 2;
  }
  try {
    const TSoundPair Pair = ReadSoundPair(Args[1], Args[2]);
    int Best = 0;
    for (int Lag = -MostLag; Lag <= MostLag; ++Lag)
      if (Correlation(Pair, Lag) > Correlation(Pair, Best)) Best = Lag;
    std::printf("%d\n", Best);
  } catch (const std::exception& Failure) {
    std::fprintf(stderr, "fidelity_lag: %s\n", Failure.what());
    return 1;
  }
  return 0;
}
