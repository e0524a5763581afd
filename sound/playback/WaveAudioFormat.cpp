/*
 * Turns a WAV file's header fields into the format the audio sink is opened with, or into nothing
 * when the samples could not be handed over unchanged.
 */
#include "sound/playback/WaveAudioFormat.h"

namespace {

constexpr std::uint16_t WavePcm = 1;

std::optional<QAudioFormat::SampleFormat> PcmSampleFormat(std::uint16_t BitsPerSample) {
  switch (BitsPerSample) {
    case 8: return QAudioFormat::UInt8;  // 8-bit WAV samples are unsigned
    case 16: return QAudioFormat::Int16;
    case 32: return QAudioFormat::Int32;
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<QAudioFormat> PlayableFormat(const TWaveData& Wave) {
  // QAudioFormat takes the rate as an int, so a larger one would not survive the cast below.
  if (Wave.FormatTag != WavePcm || Wave.Channels == 0 || Wave.SampleRate == 0 ||
      Wave.SampleRate > INT32_MAX)
    return std::nullopt;
  const auto Sample = PcmSampleFormat(Wave.BitsPerSample);
  // 16-bit stereo must give 2 * 2 = 4. Agreement also rules out a zero BlockAlign, by which the
  // sound service takes a remainder.
  if (!Sample || Wave.BlockAlign != Wave.Channels * (Wave.BitsPerSample / 8))
    return std::nullopt;
  QAudioFormat Format;
  Format.setSampleFormat(*Sample);
  Format.setChannelCount(Wave.Channels);
  Format.setSampleRate(static_cast<int>(Wave.SampleRate));
  return Format;
}
