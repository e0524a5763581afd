/*
 * Gates and shapes the input sound: one function tests the wave's format, one bounds the bytes to
 * read, one fits the samples to the header's length.
 */
#include "encoder/SoundInput.h"

#include <algorithm>

#include "decoder/SampleExtraction.h"

bool HasSoundFormat(const TWaveData& Wave, const TSoundFormat& Format) {
  constexpr std::uint16_t Pcm = 1;
  return Wave.FormatTag == Pcm && Wave.Channels == Format.Channels &&
         Wave.BitsPerSample == Format.BitsPerSample &&
         Wave.SampleRate == static_cast<std::uint32_t>(Format.SampleRate);
}

std::uint64_t MostSoundFileBytes(const TWaveHeader& Header) {
  constexpr std::uint64_t OtherChunks = 64 * 1024;
  return sizeof(TWaveHeader) + Header.DataSize + OtherChunks;
}

std::vector<std::uint8_t> FittedSamples(const TWaveData& Wave, const TWaveHeader& Header) {
  // Filling with silence first spares a padding step: 4 samples and a DataSize of 10 leave bytes 4
  // to 9 silent.
  std::vector<std::uint8_t> Samples(Header.DataSize, SilenceSample);
  std::copy_n(Wave.Samples.begin(), std::min<std::size_t>(Wave.Samples.size(), Header.DataSize),
              Samples.begin());
  return Samples;
}
