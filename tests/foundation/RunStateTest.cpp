// The run's state at creation and what a skipped or failed load leaves.
#include <gtest/gtest.h>

#include "app/Run.h"
#include "platform/Exceptions.h"

namespace {

// Gives the run a 3 x 2 picture and a wave file name before each test, so that a load which
// touches either shows up in ExpectUnchanged.
class RunState : public testing::Test {
 protected:
  void SetUp() override {
    CreateRunState();
    SourceBitmap.SetWidth(3);
    SourceBitmap.SetHeight(2);
    // Row addresses are kept besides the size, since a raster replaced by another 3 x 2 one
    // elsewhere in memory would pass the size checks alone.
    SourceRows = {SourceBitmap.ScanLine(0), SourceBitmap.ScanLine(1)};
    WaveFileName = "earlier.wav";
  }
  void ExpectUnchanged() {
    EXPECT_EQ(SourceBitmap.Width(), 3);
    EXPECT_EQ(SourceBitmap.Height(), 2);
    EXPECT_EQ(SourceRows, (std::vector<std::uint8_t*>{SourceBitmap.ScanLine(0),
                                                      SourceBitmap.ScanLine(1)}));
    EXPECT_EQ(WaveFileName, "earlier.wav");
  }
};

}  // namespace

TEST(RunStateAtCreation, HasTheFormatHeaderAndAZeroBufferOfTheDataSize) {
  CreateRunState();
  EXPECT_EQ(SoundFormat.SampleRate, 22050);
  EXPECT_EQ(WaveHeader.DataSize, 441000u);
  EXPECT_EQ(SampleBuffer, std::vector<std::uint8_t>(441000, 0));
  EXPECT_EQ(SourceBitmap.Width(), 0);
  EXPECT_EQ(SourceBitmap.Height(), 0);
}

TEST_F(RunState, SkipsNamesWithoutThePngExtensionSilently) {
  // The first name goes on to .bak, the second has its dot in a folder name and the last stops at
  // the dot.
  for (const char* Name : {"/tmp/track.png.bak", "/tmp/scans.png/side", "/tmp/noext", "/tmp/x."}) {
    LoadPicture(Name);
    ExpectUnchanged();
  }
}

TEST_F(RunState, AMissingPictureFailsWithItsFullPathAndChangesNothing) {
  try {
    // The upper-case extension has to count as PNG here, or the load would be skipped without an
    // error.
    LoadPicture("/nonexistent/folder/Typed Name.PNG");
    ADD_FAILURE() << "the load went through";
  } catch (const EFOpenError& Error) {
    EXPECT_STREQ(Error.what(), "Cannot open file /nonexistent/folder/Typed Name.PNG");
  }
  ExpectUnchanged();
}
