// korvane-decode's contract as scripts see it: exit status, messages, files.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "picture/PngWriter.h"
#include "tests/support/SpiralFixture.h"
#include "tests/support/ProgramRun.h"

namespace fs = std::filesystem;

namespace {

// Runs the decoder as a child process in a temporary folder and checks its exit status, both
// output streams and the files it leaves. Most runs start it directly; the shell is used where the
// current folder or standard output must be prepared first. Flat 2 x 2 pictures serve the refusals
// and raster dumps, which need no track, and a drawn spiral serves the run that must yield a
// sound.
TProgramRun RunDecoder(const std::string& Arguments, const fs::path& Folder) {
  return RunProgram(Folder, KORVANE_DECODE, Arguments);
}

// Runs Script in the shell in Folder, with $0 naming korvane-decode.
TProgramRun RunDecoderInShell(const std::string& Script, const fs::path& Folder) {
  // Script stands between single quotes and so must contain none itself. The first word after a -c
  // script becomes $0, and a script that ends in exec hands back the decoder's own status.
  return RunProgram(Folder, "/bin/sh", "-c '" + Script + "' " + KORVANE_DECODE);
}

// A 2 x 2 truecolour-with-alpha picture of one colour and one alpha.
fs::path WriteFlatPicture(const fs::path& Path, std::uint8_t Red, std::uint8_t Alpha) {
  TPngImage Image;
  Image.Width = Image.Height = 2;
  Image.ColourType = 6;
  // Four bytes a pixel, red, green, blue and alpha; the fixed 7 and 9 let a test tell the channels
  // apart in a raster.
  for (int Pixel = 0; Pixel < 4; ++Pixel) Image.Pixels.insert(Image.Pixels.end(), {Red, 7, 9, Alpha});
  SavePngFile(Image, Path.string());
  return Path;
}

using DecodeCli = TTempFolderTest;

}  // namespace

TEST_F(DecodeCli, AnswersHelpAndVersionAndRefusesAWrongCommandLine) {
  const TProgramRun Help = RunDecoder("--help", Folder);
  EXPECT_EQ(Help.Status, 0);
  EXPECT_NE(Help.Output.find("Usage: korvane-decode"), std::string::npos);
  const TProgramRun Version = RunDecoder("--version", Folder);
  EXPECT_EQ(Version.Status, 0);
  // A search backwards from position 0 can match only at the start, so 0 means that the output
  // begins with the name.
  EXPECT_EQ(Version.Output.rfind("korvane-decode ", 0), 0u);
  EXPECT_EQ(RunDecoder("--no-such-option a.png", Folder).Status, 2);
  EXPECT_EQ(RunDecoder("", Folder).Status, 2);
  EXPECT_EQ(RunDecoder("--output-dir", Folder).Status, 2);
}

struct TDecodeRefusal {
  const char* Name;
  const char* Arguments;
  int Status;
  const char* Errors;  // the first line of standard error
};

class DecodeRefusal : public TTempFolderTest, public testing::WithParamInterface<TDecodeRefusal> {};

// Each is refused before any picture is read, and nothing is written.
TEST_P(DecodeRefusal, NamesTheProblem) {
  WriteFlatPicture(Folder / "red.png", 200, 255);
  // A sound PNG under another ending, so that only the name can be the reason for refusing it.
  std::filesystem::copy_file(Folder / "red.png", Folder / "red.jpg");
  const TProgramRun Outcome = RunDecoder(GetParam().Arguments, Folder);
  EXPECT_EQ(Outcome.Status, GetParam().Status);
  // Keeps the first line with its newline. Without a newline, npos + 1 wraps to 0 and the empty
  // text matches no case.
  EXPECT_EQ(Outcome.Errors.substr(0, Outcome.Errors.find('\n') + 1), GetParam().Errors);
  EXPECT_EQ(Outcome.Output, "");
  EXPECT_FALSE(fs::exists(Folder / "red.wav"));
}

// Empty names count as a wrong command line, status 2; a wrong ending is a failure of that
// picture, status 1. There red.png comes first and yet red.jpg is the one named, so the names are
// checked before the first picture is decoded.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeRefusal,
    testing::Values(
        TDecodeRefusal{"EmptyPicture", "''", 2, "korvane-decode: a picture's name is empty\n"},
        TDecodeRefusal{"EmptyOutputFolder", "--output-dir '' red.png", 2,
                       "korvane-decode: option '--output-dir' needs a name, not an empty one\n"},
        TDecodeRefusal{"EmptyRasterFile", "--dump-raster '' red.png", 2,
                       "korvane-decode: option '--dump-raster' needs a name, not an empty one\n"},
        TDecodeRefusal{"EmptyUnwrappedFile", "--unwrapped '' red.png", 2,
                       "korvane-decode: option '--unwrapped' needs a name, not an empty one\n"},
        TDecodeRefusal{"NotAPngName", "red.png red.jpg", 1,
                       "korvane-decode: red.jpg: only PNG pictures, whose names end in .png, can "
                       "be decoded\n"}),
    [](const testing::TestParamInfo<TDecodeRefusal>& Info) { return Info.param.Name; });

TEST_F(DecodeCli, NamesAPictureWhoseFolderWasRemoved) {
  WriteFlatPicture(Folder / "red.png", 200, 255);
  // The shell removes the folder it stands in, and the decoder inherits that lost folder. The &&
  // chain keeps it from starting if a step fails.
  const TProgramRun Outcome =
      RunDecoderInShell("mkdir gone && cd gone && rmdir ../gone && exec \"$0\" ../red.png", Folder);
  EXPECT_EQ(Outcome.Status, 1);
  // Only the beginning is compared; what follows the last colon is left open.
  EXPECT_EQ(Outcome.Errors.rfind("korvane-decode: ../red.png: the current folder cannot be found: ", 0), 0u)
      << Outcome.Errors;
}

// The raster goes to standard output as to any file, after what was written there before.
TEST_F(DecodeCli, DumpsTheRasterToStandardOutput) {
  WriteFlatPicture(Folder / "red.png", 200, 255);
  const TProgramRun Outcome =
      RunDecoderInShell("printf before; exec \"$0\" --dump-raster /dev/stdout red.png", Folder);
  ASSERT_EQ(Outcome.Status, 0) << Outcome.Errors;
  // 6 bytes of "before", 54 of bitmap headers and two rows of 8 make 76, so neither lost text nor
  // extra output goes unnoticed.
  ASSERT_EQ(Outcome.Output.size(), 6u + 54 + 2 * 8);
  EXPECT_EQ(Outcome.Output.substr(0, 8), "beforeBM");
}

TEST_F(DecodeCli, NamesThePictureAndTheMessageOfAFailure) {
  const TProgramRun Missing = RunDecoder("Typed.PNG", Folder);
  EXPECT_EQ(Missing.Status, 1);
  EXPECT_EQ(Missing.Output, "");
  // The name appears as typed and then as a full path, with its capitals kept in both.
  EXPECT_EQ(Missing.Errors,
            "korvane-decode: Typed.PNG: Cannot open file " + (Folder / "Typed.PNG").string() + "\n");
  EXPECT_TRUE(fs::is_empty(Folder));
}

TEST_F(DecodeCli, WritesEachSoundToTheOutputFolderAndStopsAtTheFirstFailure) {
  WriteSpiralPicture(Folder / "One.png");
  fs::create_directories(Folder / "out");
  const TProgramRun Outcome = RunDecoder("--output-dir out One.png missing.png One.png", Folder);
  EXPECT_EQ(Outcome.Status, 1);
  EXPECT_EQ(Outcome.Errors, "korvane-decode: missing.png: Cannot open file " +
                                (Folder / "missing.png").string() + "\n");
  // The sound finished before the failure stays: 44 header bytes and 441000 samples.
  const std::vector<std::uint8_t> Wave = ReadFileBytes(Folder / "out" / "one.wav");
  ASSERT_EQ(Wave.size(), 441044u);
  EXPECT_EQ(Wave[44 + 5000], SawTooth()[5000]);
  EXPECT_FALSE(fs::exists(Folder / "one.wav"));
}

// Both pictures are drawn onto one raster. The second is fully transparent, so the first one's red
// of 200 must still show, not the second's 10.
TEST_F(DecodeCli, DumpsTheRasterComposedOverThePictureBefore) {
  WriteFlatPicture(Folder / "red.png", 200, 255);
  WriteFlatPicture(Folder / "clear.png", 10, 0);
  const TProgramRun Outcome = RunDecoder("--dump-raster raster.bmp red.png clear.png", Folder);
  ASSERT_EQ(Outcome.Status, 0) << Outcome.Errors;
  const std::vector<std::uint8_t> Bmp = ReadFileBytes(Folder / "raster.bmp");
  ASSERT_EQ(Bmp.size(), 54u + 2 * 8);  // two rows of two pixels, padded to 8 bytes
  EXPECT_EQ(Bmp[0], 'B');
  // Byte 28 of a bitmap file holds its bits per pixel.
  EXPECT_EQ(Bmp[28], 24);
  for (int Row = 0; Row < 2; ++Row) {
    const std::uint8_t* Line = Bmp.data() + 54 + Row * 8;
    // Blue, green, red for two pixels; the row's last two bytes are padding and are not compared.
    EXPECT_EQ(std::vector<std::uint8_t>(Line, Line + 6), (std::vector<std::uint8_t>{9, 7, 200, 9, 7, 200}));
  }
  EXPECT_FALSE(fs::exists(Folder / "red.wav"));
}
