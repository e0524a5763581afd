/*
 * Turns sample values into PCM bytes and supplies a format with the same sample size for the
 * header.
 */
#include "sound/PcmSamples.h"

#include <algorithm>
#include <cmath>

#include "sound/SoundFormat.h"

std::vector<std::uint8_t> PcmSamples(std::span<const double> Values, std::uint16_t BitsPerSample) {
  std::vector<std::uint8_t> Bytes;
  Bytes.reserve(Values.size() * (BitsPerSample / 8));
  for (const double Value : Values) {
    if (BitsPerSample == 8) {
      Bytes.push_back(static_cast<std::uint8_t>(std::clamp(std::lround(Value), 0L, 255L)));
    } else {
      // 128 becomes 0, 0 becomes -32768 and 255 becomes 127 x 256 = 32512; 256 would give 32768
      // and is clipped to 32767.
      const long Wide = std::clamp(std::lround((Value - 128) * 256), -32768L, 32767L);
      const auto Word = static_cast<std::uint16_t>(static_cast<std::int16_t>(Wide));
      // Low byte first: -32768 is the word 0x8000, stored as 00 80.
      Bytes.push_back(static_cast<std::uint8_t>(Word & 0xFF));
      Bytes.push_back(static_cast<std::uint8_t>(Word >> 8));
    }
  }
  return Bytes;
}

TSoundFormat SoundFormatWithBits(std::uint16_t BitsPerSample) {
  TSoundFormat Format = StandardSoundFormat();
  Format.BitsPerSample = BitsPerSample;
  return Format;
}
