#pragma once
// The sounds the encoder draws: the system's own format, 20 seconds long.
#include <cstdint>
#include <vector>

#include "sound/SoundFormat.h"
#include "sound/WaveReader.h"

// PCM with the channels, bits and rate of Format.
bool HasSoundFormat(const TWaveData& Wave, const TSoundFormat& Format);

// Wave's samples cut to the header's data size, or padded to it with
// silence (128).
std::vector<std::uint8_t> FittedSamples(const TWaveData& Wave, const TWaveHeader& Header);
