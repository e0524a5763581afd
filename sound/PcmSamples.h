#pragma once
// Sample values on the 8-bit scale (0 to 255, silence at 128) as the data
// bytes of a PCM WAV file of 8 or 16 bits.
#include <cstdint>
#include <span>
#include <vector>

#include "sound/SoundFormat.h"

// 8 bits: each value rounded to the nearest whole and clipped to 0..255.
// 16 bits: (value - 128) x 256 rounded and clipped to the signed range,
// little-endian, so that whole 8-bit values keep their exact levels.
std::vector<std::uint8_t> PcmSamples(std::span<const double> Values, std::uint16_t BitsPerSample);

// The standard format with another sample size: the header's byte rate,
// block size and data size follow from it.
TSoundFormat SoundFormatWithBits(std::uint16_t BitsPerSample);
