// korvane-encode and korvane-decode through files, as a user runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/UnwrappedImage.h"
#include "encoder/SpiralLayout.h"
#include "picture/PictureLoading.h"
#include "sound/SoundFormat.h"
#include "sound/WaveReader.h"
#include "sound/WaveWriter.h"
#include "tests/decoder/RunsSound.h"
#include "tests/support/ProgramRun.h"

namespace fs = std::filesystem;

namespace {

// Drives the two programs as child processes in a temporary folder and judges them by exit status,
// messages and the files they leave. A sound is written, encoded into a picture and decoded back,
// while the refusal cases stop at the encoder. The round trip compares the decoded sound with the
// one that went in, then the saved raster with the decoded sound. Both constants rest on 22050
// samples a second: a turn of 11025 is half a second, and 40 turns make 441000 samples, or 20
// seconds.
constexpr std::size_t TurnLength = 11025;
constexpr std::size_t SampleCount = 441000;

class CommandLine : public TTempFolderTest {
 protected:
  // The program runs in Folder, so plain file names in Arguments mean the files written there.
  TProgramRun Run(const std::string& Program, const std::string& Arguments) const {
    return RunProgram(Folder, Program, Arguments);
  }

  // Starts from the standard header and changes only the channel count, the rate and the sizes, so
  // that a case can differ from a drawable sound in one of them.
  void WriteSound(const std::string& Name, std::uint16_t Channels, std::uint32_t SampleRate,
                  const std::vector<std::uint8_t>& Samples) const {
    TWaveHeader Header = MakeWaveHeader(StandardSoundFormat());
    Header.ChannelCount = Channels;
    Header.SamplesPerSec = SampleRate;
    Header.DataSize = static_cast<std::uint32_t>(Samples.size());
    // The RIFF size leaves out its own 8 bytes of tag and length: 44 header bytes less 8 is 36, so
    // 1000 samples give 1036.
    Header.RiffSize = Header.DataSize + 36;
    SaveWaveFile(Header, Samples, (Folder / Name).string());
  }
};

struct TRefusal {
  const char* Name;
  const char* Arguments;
  // 1 when the sound cannot be read or drawn, 2 when the command line itself is wrong.
  int Status;
  // Searched for anywhere in standard error, so a case may give just the telling part.
  const char* Message;
};

// The parameter comes through WithParamInterface because CommandLine already brings the test base
// class, which must not be inherited twice.
class EncodeRefusal : public CommandLine, public testing::WithParamInterface<TRefusal> {};

TEST_P(EncodeRefusal, NamesTheProblemAndWritesNoPicture) {
  WriteSound("good.wav", 1, 22050, RunsSound(1000));
  WriteSound("stereo.wav", 2, 22050, RunsSound(1000));
  WriteSound("fast.wav", 1, 44100, RunsSound(1000));
  std::ofstream(Folder / "notes.wav") << "not a sound";
  fs::create_directory(Folder / "folder.wav");
  // Begins as a good sound, so that its length, one byte over the limit, is what is wrong with it.
  WriteSound("huge.wav", 1, 22050, RunsSound(1000));
  fs::resize_file(Folder / "huge.wav", LargestWaveFile + 1);  // sparse: takes no room
  const TProgramRun Result = Run(KORVANE_ENCODE, GetParam().Arguments);
  EXPECT_EQ(Result.Status, GetParam().Status);
  EXPECT_NE(Result.Errors.find(GetParam().Message), std::string::npos) << Result.Errors;
  EXPECT_FALSE(fs::exists(Folder / "out.png"));
}

// Sizes are width by height, centres row then column. The number cases sit close to their limits:
// with the centre at row 1024 a picture needs 1024 + 960 = 1984 rows, so 1983 is refused. The
// centre at 1301 comes with a 3000 x 3000 picture, which has room for it, so only the centre's own
// range can refuse it. The hugely negative sizes guard the arithmetic: -2147483000 less 1024 is
// below what 32 bits hold and could wrap round to a large positive room.
INSTANTIATE_TEST_SUITE_P(
    Cases, EncodeRefusal,
    testing::Values(
        TRefusal{"Stereo", "stereo.wav out.png", 1,
                 "korvane-encode: stereo.wav: only 22050 Hz, 8-bit, 1 channel PCM sounds can be "
                 "drawn; this one is 22050 Hz, 8-bit, 2 channel(s)"},
        TRefusal{"OtherRate", "fast.wav out.png", 1, "this one is 44100 Hz"},
        TRefusal{"MissingSound", "none.wav out.png", 1, "korvane-encode: none.wav: Cannot open file"},
        TRefusal{"NotASound", "notes.wav out.png", 1, "korvane-encode: notes.wav: The file is not a WAV file"},
        TRefusal{"Folder", "folder.wav out.png", 1,
                 "korvane-encode: folder.wav: Cannot open file folder.wav: it is a folder\n"},
        TRefusal{"EndlessDevice", "/dev/zero out.png", 1,
                 "korvane-encode: /dev/zero: Cannot open file /dev/zero: it is not a regular file\n"},
        TRefusal{"LargerThanAnyWave", "huge.wav out.png", 1,
                 "korvane-encode: huge.wav: The file is larger than a WAV file can be\n"},
        TRefusal{"NarrowTrack", "--track-width 2 good.wav out.png", 2, "track width must be 3 to 7"},
        TRefusal{"WideTrack", "--track-width 8 good.wav out.png", 2, "track width must be 3 to 7"},
        TRefusal{"CentreTooLow", "--centre 959,1024 good.wav out.png", 2, "960 to 1300"},
        TRefusal{"CentreTooHigh", "--size 3000x3000 --centre 1024,1301 good.wav out.png", 2,
                 "960 to 1300"},
        TRefusal{"PictureTooSmall", "--size 2048x1983 good.wav out.png", 2, "960 pixels beyond"},
        TRefusal{"PictureTooLarge", "--size 65536x2048 good.wav out.png", 2, "at most 65535"},
        TRefusal{"WidthFarBelowZero", "--size -2147483000x2048 good.wav out.png", 2,
                 "960 pixels beyond"},
        TRefusal{"LowestHeight", "--size 2048x-2147483648 good.wav out.png", 2, "960 pixels beyond"},
        TRefusal{"BadSize", "--size 2048 good.wav out.png", 2, "needs WxH, not '2048'"},
        TRefusal{"NegativeNoise", "--noise -1 good.wav out.png", 2,
                 "option '--noise' needs a number from 0 to 128, not '-1'"},
        TRefusal{"NoiseNotANumber", "--grain lots good.wav out.png", 2,
                 "option '--grain' needs a number from 0 to 128"},
        TRefusal{"BlurTooWide", "--blur 10.5 good.wav out.png", 2,
                 "option '--blur' needs a number from 0 to 10, not '10.5'"},
        TRefusal{"BadSeed", "--seed -3 good.wav out.png", 2,
                 "option '--seed' needs a whole number, not '-3'"},
        TRefusal{"UnknownDrawing", "--drawing lines good.wav out.png", 2,
                 "option '--drawing' needs rays or nearest or strokes, not 'lines'"},
        TRefusal{"DrawingWithoutName", "good.wav out.png --drawing", 2,
                 "option '--drawing' needs a value"},
        TRefusal{"UnknownTurns", "--turns half good.wav out.png", 2,
                 "option '--turns' needs whole or continuous, not 'half'"},
        TRefusal{"OneFile", "good.wav", 2, "give one sound and one picture"}),
    [](const testing::TestParamInfo<TRefusal>& Info) { return Info.param.Name; });

class FileRoundTrip : public CommandLine, public testing::WithParamInterface<std::size_t> {};

// A sound shorter than 20 seconds is padded with silence, a longer one cut.
TEST_P(FileRoundTrip, DecodesWhatWasEncoded) {
  const std::vector<std::uint8_t> Sound = RunsSound(GetParam());
  WriteSound("sound.wav", 1, 22050, Sound);
  // The ray drawing on whole turns, whose every settled sample decodes back.
  const TProgramRun Encode = Run(KORVANE_ENCODE,
                                 "--drawing rays --turns whole --size 2100x2000 --centre 1010,1050 "
                                 "sound.wav Spiral.PNG");
  ASSERT_EQ(Encode.Status, 0);
  EXPECT_EQ(Encode.Errors, "");
  const TProgramRun Decode = Run(KORVANE_DECODE, "--verbose --unwrapped unwrapped.png Spiral.PNG");
  ASSERT_EQ(Decode.Status, 0) << Decode.Errors;

  std::string Columns;
  // Each column brings its own leading space, so a list of none leaves the line ending right after
  // "columns".
  for (int Track = 0; Track < 40; ++Track) Columns += " " + std::to_string(TrackColumnOf(Track));
  EXPECT_EQ(Decode.Output,
            "Spiral.PNG: disc centre at row 1010.000000, column 1050.000000\n"
            "Spiral.PNG: 40 tracks at columns" + Columns + "\n");

  // The sound is named after the picture in lower case: Spiral.PNG gives spiral.wav.
  const TWaveData Decoded = ReadWaveFile((Folder / "spiral.wav").string());
  ASSERT_EQ(Decoded.Samples.size(), SampleCount);
  for (std::size_t At = 0; At < SampleCount; ++At) {
    // Past the end of a short sound each sample must be 128, the middle of the unsigned 8-bit
    // range. Three seconds are 66150 samples, exactly 6 turns, so the padding starts with the
    // seventh. The 25-second sound never gets here, as the loop ends at 441000.
    if (At >= Sound.size()) {
      ASSERT_EQ(Decoded.Samples[At], 128) << At;
    } else if (SettledRow(At)) {
      ASSERT_EQ(Decoded.Samples[At], DecodedBack(Sound[At])) << At;
    }
  }

  // The saved raster holds the very pixels the samples were read from.
  TPngObject Unwrapped;
  Unwrapped.LoadFromFile((Folder / "unwrapped.png").string());
  ASSERT_EQ(Unwrapped.Width(), 960u);
  ASSERT_EQ(Unwrapped.Height(), TurnLength + MarkerRows);
  TBitmap24 Raster;
  SizeAndDraw(Unwrapped, Raster);
  // Pixels are stored blue, green, red, so offset 2 is the red byte.
  auto Grey = [&](std::size_t Row, std::int32_t Column) {
    return Raster.ScanLine(static_cast<std::int32_t>(Row))[3 * Column + 2];
  };
  // The expected marker row: 255 at a track's column, 128 on either side and 0 elsewhere.
  std::vector<std::uint8_t> Marker(960, 0);
  for (int Track = 0; Track < 40; ++Track) {
    const std::int32_t Column = TrackColumnOf(Track);
    Marker[Column - 1] = Marker[Column + 1] = 128;
    Marker[Column] = 255;
    for (std::size_t Row = 0; Row < TurnLength; Row += 7) {
      // A sample is the mean of the three pixels across its track, less the 20 that the drawing
      // adds: three reds of 148 sum to 444, and 444 / 3 - 20 is 128.
      const int Sum = Grey(MarkerRows + Row, Column - 1) + Grey(MarkerRows + Row, Column) +
                      Grey(MarkerRows + Row, Column + 1);
      ASSERT_EQ(Decoded.Samples[Track * TurnLength + Row], static_cast<std::uint8_t>(Sum / 3 - 20))
          << Track << " " << Row;
    }
  }
  // The marker rows come before the turn's first row, and the last of them is compared across the
  // full width, so a mark at a wrong column fails too.
  for (std::int32_t Column = 0; Column < 960; ++Column)
    ASSERT_EQ(Grey(MarkerRows - 1, Column), Marker[Column]) << Column;
}

// A sound of 0s draws bands too dark to be found: the user still sees why.
TEST_F(CommandLine, ShowsAPictureWithoutTracksBeforeRefusingIt) {
  // Zeros are the darkest sound, not silence, which is 128 and is drawn bright enough to find.
  WriteSound("zeros.wav", 1, 22050, std::vector<std::uint8_t>(SampleCount, 0));
  const TProgramRun Encode = Run(KORVANE_ENCODE, "zeros.wav quiet.png");
  // The warning does not make the encoder fail: the picture is still written and the status stays
  // 0.
  EXPECT_EQ(Encode.Status, 0);
  EXPECT_EQ(Encode.Errors,
            "korvane-encode: quiet.png: warning: the decoder finds 0 of the 40 turns; turns whose "
            "samples average below about 50 are too dark to find\n");
  const TProgramRun Decode = Run(KORVANE_DECODE, "--verbose --unwrapped unwrapped.png quiet.png");
  EXPECT_EQ(Decode.Status, 1);
  // The verbose lines and the unwrapped picture come out although the run then fails; only the
  // sound is held back.
  EXPECT_EQ(Decode.Output,
            "quiet.png: disc centre at row 1024.000000, column 1024.000000\n"
            "quiet.png: 0 tracks at columns\n");
  EXPECT_EQ(Decode.Errors, "korvane-decode: quiet.png: No sound track found in the picture\n");
  EXPECT_TRUE(fs::exists(Folder / "unwrapped.png"));
  EXPECT_FALSE(fs::exists(Folder / "quiet.wav"));
}

// 66150 samples, which need padding, and 551250, of which the last 110250 are cut.
INSTANTIATE_TEST_SUITE_P(Lengths, FileRoundTrip,
                         testing::Values(std::size_t{3 * 22050}, std::size_t{25 * 22050}));

}  // namespace
