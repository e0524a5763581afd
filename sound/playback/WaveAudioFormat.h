#pragma once
// The audio format in which the sound output plays a WAV file's samples.
#include <QAudioFormat>

#include <optional>

#include "sound/WaveReader.h"

// Integer PCM of 8, 16 or 32 bits whose frame size agrees with its channel
// count, at any rate; nothing for what the output cannot play as stored.
std::optional<QAudioFormat> PlayableFormat(const TWaveData& Wave);
