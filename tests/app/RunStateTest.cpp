// The run's state at creation and what a skipped or failed load leaves.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/Run.h"
#include "platform/Exceptions.h"
#include "tests/support/SpiralFixture.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class RunState : public testing::Test {
 protected:
  // The run's state is global, so it is made anew here and then given a size and a name that the
  // loads in these tests would not produce. The rows are rebuilt after the size is set, because
  // they point into the bitmap.
  void SetUp() override {
    CreateRunState();
    SourceBitmap.SetWidth(3);
    SourceBitmap.SetHeight(2);
    SourceRows.Rebuild(SourceBitmap);
    WaveFileName = "earlier.wav";
  }
  void ExpectUnchanged() {
    EXPECT_EQ(SourceBitmap.Width(), 3);
    EXPECT_EQ(SourceBitmap.Height(), 2);
    // Compares addresses, not pixels: the row table must still point into the bitmap as it now
    // stands.
    EXPECT_EQ(SourceRows.Rows(), (std::vector<std::uint8_t*>{SourceBitmap.ScanLine(0),
                                                      SourceBitmap.ScanLine(1)}));
    EXPECT_EQ(WaveFileName, "earlier.wav");
  }
};

}  // namespace

TEST(RunStateAtCreation, HasTheFormatHeaderAndAZeroBufferOfTheDataSize) {
  CreateRunState();
  EXPECT_EQ(SoundFormat.SampleRate, 22050);
  EXPECT_EQ(WaveHeader.DataSize, 441000u);
  EXPECT_EQ(std::vector<std::uint8_t>(SampleBuffer.begin(), SampleBuffer.end()), std::vector<std::uint8_t>(441000, 0));
  EXPECT_EQ(SourceBitmap.Width(), 0);
  EXPECT_EQ(SourceBitmap.Height(), 0);
}

TEST_F(RunState, SkipsNamesWithoutThePngExtensionSilently) {
  // The extension counts only at the very end of the name: here it is followed by another, belongs
  // to a folder, is missing, or is empty after the dot.
  for (const char* Name : {"/tmp/track.png.bak", "/tmp/scans.png/side", "/tmp/noext", "/tmp/x."}) {
    LoadSourcePicture(Name);
    ExpectUnchanged();
  }
}

TEST_F(RunState, AMissingPictureFailsWithItsFullPathAndChangesNothing) {
  try {
    // The capital .PNG passes the extension check, so the load gets as far as opening the file,
    // and the message keeps the name as typed.
    LoadSourcePicture("/nonexistent/folder/Typed Name.PNG");
    ADD_FAILURE() << "the load went through";
  } catch (const EFOpenError& Error) {
    EXPECT_STREQ(Error.what(), "Cannot open file /nonexistent/folder/Typed Name.PNG");
  }
  ExpectUnchanged();
}

namespace {

// Records what the run asks of the bar, and whether the sound file was there
// when the bar was set back to empty.
class TRecordingBar final : public TProgress {
 public:
  void SetMax(int Max) override { Calls.push_back("max " + std::to_string(Max)); }
  void StepIt() override { ++Steps; }
  // Writing the step count into the text lets one comparison check both the calls and their order
  // relative to the steps.
  void SetPosition(int Position) override {
    Calls.push_back("position " + std::to_string(Position) + " after " + std::to_string(Steps) +
                    " steps");
    FileThenPresent = fs::exists(WaveFileName);
  }
  std::vector<std::string> Calls;
  int Steps = 0;
  // Starts true, so the test's EXPECT_FALSE holds only if SetPosition really ran and found no
  // file.
  bool FileThenPresent = true;
};

class Run : public TTempFolderTest {
 protected:
  void SetUp() override {
    TTempFolderTest::SetUp();
    // The run's file name is relative, so the WAV lands in the current folder, which has to be
    // this test's own.
    fs::current_path(Folder);
    CreateRunState();
  }
};

}  // namespace

TEST_F(Run, StepsTheBarOncePerRowAndEmptiesItBeforeTheFileIsWritten) {
  LoadSourcePicture(WriteSpiralPicture(Folder / "Saw.png").string());
  // The sound's name is the picture's in lower case, with the extension replaced.
  EXPECT_EQ(WaveFileName, "saw.wav");
  TRecordingBar Bar;
  DecodeSpiral(Bar);

  EXPECT_EQ(Bar.Calls, (std::vector<std::string>{"max 11025", "position 0 after 11025 steps"}));
  EXPECT_FALSE(Bar.FileThenPresent);
  const std::vector<std::uint8_t> File = ReadFileBytes("saw.wav");
  ASSERT_EQ(File.size(), 441044u);
  // The file is 44 header bytes followed by the 441000 bytes of the sample buffer, which makes
  // 441044.
  EXPECT_TRUE(std::equal(SampleBuffer.begin(), SampleBuffer.end(), File.begin() + 44));
  EXPECT_EQ(SampleBuffer[5000], SawTooth()[5000]);  // well out on the outermost turn
}

TEST_F(Run, ASkippedNameDecodesTheEarlierPictureAgain) {
  LoadSourcePicture(WriteSpiralPicture(Folder / "saw.png").string());
  TNoProgress Bar;
  DecodeSpiral(Bar);
  const std::vector<std::uint8_t> First = ReadFileBytes("saw.wav");
  // With the first file gone, the comparison below can only read what the second decode wrote.
  fs::remove("saw.wav");

  // The name is skipped for its extension, so both the picture and the name saw.wav stay from the
  // load before.
  LoadSourcePicture((Folder / "notes.txt").string());
  DecodeSpiral(Bar);
  EXPECT_EQ(ReadFileBytes("saw.wav"), First);
}

TEST_F(Run, WithNoPictureLoadedYetFindsNoCentre) {
  LoadSourcePicture((Folder / "notes.txt").string());
  TNoProgress Bar;
  // The bitmap is still 0 x 0 after the skipped load. The decode must throw before it writes,
  // which the empty folder shows.
  EXPECT_THROW(DecodeSpiral(Bar), EInvalidOp);
  EXPECT_TRUE(fs::is_empty(Folder));
}
