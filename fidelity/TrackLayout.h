#pragma once
// The track a spiral picture holds, in the decoder's own terms: 40 turns of
// half a second from the outside in, sample 0 of each turn on the start ray
// (bearing 90 as drawn), and a band whose middle falls 458/39 drawn pixels a
// turn, continuously along it. Nothing here says how a picture was drawn:
// where each turn's band lies and how wide it is are measured.
#include <cstdint>

constexpr int TurnCount = 40;
constexpr std::int32_t TurnSamples = 11025;  // samples of one turn: half a second at 22,050 Hz
constexpr std::int32_t SoundSamples = TurnCount * TurnSamples;
constexpr double DrawnPixelsPerTurn = 458.0 / 39.0;
constexpr double DrawnStartBearing = 90;
// What a band pixel's grey is above the sample it shows.
constexpr double SampleGreyBias = 20;
