#pragma once
// The sounds the encoder draws: the system's own format, 20 seconds long.
#include <cstdint>
#include <vector>

#include "sound/SoundFormat.h"
#include "sound/WaveReader.h"

// PCM with the channels, bits and rate of Format.
bool HasSoundFormat(const TWaveData& Wave, const TSoundFormat& Format);

// How much of a sound file the encoder reads: the 44-byte header, the
// samples it draws and room for other chunks (a list of tags, say) before
// them. The rest of a longer sound would be cut anyway.
std::uint64_t MostSoundFileBytes(const TWaveHeader& Header);

// Wave's samples cut to the header's data size, or padded to it with
// silence (128).
std::vector<std::uint8_t> FittedSamples(const TWaveData& Wave, const TWaveHeader& Header);
