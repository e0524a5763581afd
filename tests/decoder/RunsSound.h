#pragma once
// The round trips' sound: runs of 64 equal samples, 60 to 255, each run its
// own value. Inside a run, rows that share a source pixel agree, so away
// from the run ends the decoded sound is the drawn one exactly.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr std::size_t RunLength = 64;
constexpr std::size_t RunTurnLength = 11025;

inline std::vector<std::uint8_t> RunsSound(std::size_t Length) {
  std::vector<std::uint8_t> Samples(Length);
  for (std::size_t At = 0; At < Length; ++At)
    Samples[At] = static_cast<std::uint8_t>(60 + (At / RunLength) * 37 % 196);
  return Samples;
}

// Rows whose neighbours within 8 rows belong to the same run and the same
// turn, away from where one turn's end meets the next one's start.
inline bool SettledRow(std::size_t At) {
  const std::size_t InRun = At % RunLength;
  const std::size_t InTurn = At % RunTurnLength;
  return InRun >= 8 && InRun < RunLength - 8 && InTurn >= 16 && InTurn < RunTurnLength - 16;
}

// A drawn sample as it decodes: the loudest values a picture holds is 235.
inline std::uint8_t DecodedBack(std::uint8_t Sample) { return std::min<std::uint8_t>(Sample, 235); }
