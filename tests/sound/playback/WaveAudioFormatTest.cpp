// Which WAV formats the sound output plays, and as what.
#include <gtest/gtest.h>

#include "CaseNames.h"
#include "sound/playback/WaveAudioFormat.h"

namespace {

struct TFormatCase {
  const char* Name;
  TWaveData Wave;  // the samples do not matter here
  bool Playable;
  // Left as {} in the refused rows, where the test returns before reading it.
  QAudioFormat::SampleFormat Sample;
};

void PrintTo(const TFormatCase& Case, std::ostream* Out) { *Out << Case.Name; }

// BlockAlign is given, not worked out from Channels and Bits, so that a row can contradict them.
TWaveData Pcm(std::uint16_t Channels, std::uint32_t Rate, std::uint16_t Bits,
              std::uint16_t BlockAlign, std::uint16_t Tag = 1) {
  return {Tag, Channels, Rate, BlockAlign, Bits, {}};
}

// BlockAlignDisagrees claims 2 bytes a frame where two 16-bit channels take 4. RateBeyondInt is
// 2147483648, one more than a 32-bit int holds, so QAudioFormat's int rate could not carry it
// unchanged.
const TFormatCase Cases[] = {
    {"DecodedSound", Pcm(1, 22050, 8, 1), true, QAudioFormat::UInt8},
    {"Stereo16", Pcm(2, 44100, 16, 4), true, QAudioFormat::Int16},
    {"Mono32", Pcm(1, 8000, 32, 4), true, QAudioFormat::Int32},
    {"Bits24", Pcm(1, 22050, 24, 3), false, {}},
    {"Bits12", Pcm(1, 22050, 12, 2), false, {}},
    {"FloatTag", Pcm(1, 22050, 32, 4, 3), false, {}},
    {"AdpcmTag", Pcm(1, 22050, 4, 256, 2), false, {}},
    {"NoChannels", Pcm(0, 22050, 8, 0), false, {}},
    {"NoRate", Pcm(1, 0, 8, 1), false, {}},
    {"RateBeyondInt", Pcm(1, 0x80000000u, 8, 1), false, {}},
    {"BlockAlignDisagrees", Pcm(2, 22050, 16, 2), false, {}},
};

class WaveAudioFormat : public testing::TestWithParam<TFormatCase> {};

TEST_P(WaveAudioFormat, PlaysWhatTheOutputCanTakeAsStored) {
  const TFormatCase& Case = GetParam();
  const auto Format = PlayableFormat(Case.Wave);
  ASSERT_EQ(Format.has_value(), Case.Playable);
  if (!Format) return;
  EXPECT_EQ(Format->sampleFormat(), Case.Sample);
  EXPECT_EQ(Format->channelCount(), Case.Wave.Channels);
  EXPECT_EQ(Format->sampleRate(), static_cast<int>(Case.Wave.SampleRate));
  // Qt works this out from the sample format and channel count, so equality shows that the stored
  // frames have the size the output will step by: Stereo16 gives 2 * 2 = 4.
  EXPECT_EQ(Format->bytesPerFrame(), Case.Wave.BlockAlign);
}

INSTANTIATE_TEST_SUITE_P(Table, WaveAudioFormat, testing::ValuesIn(Cases),
                         TCaseName());

}  // namespace
