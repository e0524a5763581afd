#pragma once
// The fixed sound settings and the 44-byte header of the output file.
#include <cstdint>

struct TSoundFormat {
  std::uint16_t Channels;
  std::uint16_t BitsPerSample;
  std::int32_t SampleRate;
  std::int32_t DurationMs;
};

// The first 44 bytes of the output file, field after field, little-endian.
#pragma pack(push, 1)
struct TWaveHeader {
  char RiffId[4];
  std::uint32_t RiffSize;
  char WaveId[4];
  char FmtId[4];
  std::uint32_t FmtSize;
  std::uint16_t FormatTag;
  std::uint16_t ChannelCount;
  std::uint32_t SamplesPerSec;
  std::uint32_t BytesPerSec;
  std::uint16_t BlockAlign;
  std::uint16_t SampleBits;
  char DataId[4];
  std::uint32_t DataSize;
};
#pragma pack(pop)
static_assert(sizeof(TWaveHeader) == 44, "the WAV header is 44 bytes");

// One channel, 22,050 samples per second, 8 bits, 20 seconds.
TSoundFormat StandardSoundFormat();

TWaveHeader MakeWaveHeader(const TSoundFormat& Format);
