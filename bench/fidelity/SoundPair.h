#pragma once
// A drawn sound and its decode, read for scoring: the drawn one fitted to
// 20 seconds as the encoder draws it, the decoded one (8 or 16 bits) on the
// 8-bit scale.
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "encoder/SoundInput.h"
#include "sound/WaveReader.h"

struct TSoundPair {
  std::vector<std::uint8_t> Drawn;
  std::vector<double> Decoded;
};

inline std::vector<double> OnEightBitScale(const TWaveData& Wave) {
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

inline TSoundPair ReadSoundPair(const char* DrawnFile, const char* DecodedFile) {
  TSoundPair Pair{FittedSamples(ReadWaveFile(DrawnFile), MakeWaveHeader(StandardSoundFormat())),
                  OnEightBitScale(ReadWaveFile(DecodedFile))};
  if (Pair.Decoded.size() != Pair.Drawn.size()) throw std::runtime_error("the sounds differ in length");
  return Pair;
}
