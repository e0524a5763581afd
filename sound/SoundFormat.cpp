/*
 * Derives a WAV header's rates and sizes from a sound format and fills in the constant fields. The
 * struct's memory is the file's layout, so a big-endian build is refused.
 */
#include "sound/SoundFormat.h"

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little,
              "the header is written from memory as it stands");

TSoundFormat StandardSoundFormat() {
  return TSoundFormat{.Channels = 1, .BitsPerSample = 8, .SampleRate = 22050, .DurationMs = 20000};
}

TWaveHeader MakeWaveHeader(const TSoundFormat& Format) {
  // The byte rate is formed in 32-bit signed arithmetic and the duration
  // enters in whole seconds, truncated before the multiplication.
  const std::int32_t BytesPerSec =
      static_cast<std::int32_t>(Format.Channels) * Format.SampleRate * Format.BitsPerSample / 8;
  // The standard format gives 22050 bytes per second x 20 = 441000; 1999 ms would count as one
  // second.
  const std::int32_t DataSize = BytesPerSec * (Format.DurationMs / 1000);

  TWaveHeader Header{};
  std::memcpy(Header.RiffId, "RIFF", 4);
  // Counts all that follows this field: 44 - 8 = 36 header bytes plus the data.
  Header.RiffSize = static_cast<std::uint32_t>(DataSize + 36);
  std::memcpy(Header.WaveId, "WAVE", 4);
  std::memcpy(Header.FmtId, "fmt ", 4);
  // The 16 bytes from FormatTag to SampleBits; tag 1 is uncompressed PCM.
  Header.FmtSize = 16;
  Header.FormatTag = 1;
  Header.SamplesPerSec = static_cast<std::uint32_t>(Format.SampleRate);
  Header.ChannelCount = Format.Channels;
  Header.BytesPerSec = static_cast<std::uint32_t>(BytesPerSec);
  Header.BlockAlign = static_cast<std::uint16_t>(Format.Channels * Format.BitsPerSample / 8);
  Header.SampleBits = Format.BitsPerSample;
  std::memcpy(Header.DataId, "data", 4);
  Header.DataSize = static_cast<std::uint32_t>(DataSize);
  return Header;
}
