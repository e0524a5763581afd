// The high-fidelity decode of damaged pictures: which reading it chooses,
// what it reaches against the drawn sound, and JPEG pictures through
// korvane-decode.
#include <gtest/gtest.h>

#include <fstream>

#include "DamagedPicture.h"
#include "FidelityPictures.h"
#include "fidelity/FidelityDecoder.h"
#include "platform/RowTable.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/SoundSnr.h"

namespace {

// Runs the whole high-fidelity decode on damaged spirals and checks which reading it chose, the
// scale it measured and how close the sound came to the drawn one. Resampled is the expected
// choice: true where the picture should be read across its bands. A second fixture sends a JPEG
// file through the command line program and checks its output file and its verbose report.
struct TCase {
  const char* Name;
  TDamage Damage;
  bool Resampled;
  double LeastSnr;
  const char* DrawnSound = nullptr;  // a sound file; the seeded test sound where none
};

class DamagedDecode : public testing::TestWithParam<TCase> {};

TEST_P(DamagedDecode, ChoosesItsReadingAndRecoversTheSound) {
  const TCase& Case = GetParam();
  const std::vector<std::uint8_t> Sound = Case.DrawnSound ? SoundOf(Case.DrawnSound) : TestSound(13);
  TDamagedPicture Damaged = DamagedSpiral(Sound, TSpiralLayout{}, Case.Damage);
  const TRowTable Rows(Damaged.Picture);
  const TFidelityResult Result = DecodeFidelity(Rows.View(Damaged.Picture));
  EXPECT_EQ(Result.Report.ReadAcrossBands, Case.Resampled);
  // A picture that was moved or compressed but not resized must still measure as scale 1 within
  // 1e-5.
  EXPECT_NEAR(Result.Report.Geometry.Scale, Case.Damage.Scale, 1e-5);
  EXPECT_GE(SnrOf(Sound, Result.Sound), Case.LeastSnr);
}

// Moving and JPEG compression leave the drawn pixel grid in place, so those cases expect false;
// resizing and turning do not, so they expect true.
INSTANTIATE_TEST_SUITE_P(
    Pictures, DamagedDecode,
    testing::Values(TCase{"Moved", {.MoveRows = -100, .MoveColumns = 100}, false, 17},
                    TCase{"Jpeg90", {.JpegQuality = 90}, false, 15},
                    TCase{"AllAtOnce", {.Scale = 0.95, .TurnDegrees = 3, .JpegQuality = 85}, true, 16},
                    // Speech holds more of its power in the high notes that
                    // resampling blurs; a turn costs it the most.
                    TCase{"SpeechTurned", {.TurnDegrees = 5}, true, 13, SPEECH_WAV}),
    [](const testing::TestParamInfo<TCase>& Info) { return Info.param.Name; });

class DamagedCli : public TTempFolderTest {};

TEST_F(DamagedCli, HighQualityReadsJpegPicturesAndSaysWhatItMeasured) {
  const TDamagedPicture Damaged = DamagedSpiral(TestSound(13), TSpiralLayout{}, {.Scale = 0.97, .TurnDegrees = 1});
  const std::vector<std::uint8_t> Jpeg = JpegFileOf(Damaged.Picture, 90, TJpegColour::Colour);
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the program opens it.
  std::ofstream(Folder / "Turned Scan.JPEG", std::ios::binary)
      .write(reinterpret_cast<const char*>(Jpeg.data()), static_cast<std::streamsize>(Jpeg.size()));
  // The name holds a space and capitals, hence the quotes; the sound is looked for below under the
  // lower-case name.
  const TProgramRun Run = RunProgram(Folder, KORVANE_DECODE, "--quality high --verbose 'Turned Scan.JPEG'");
  ASSERT_EQ(Run.Status, 0) << Run.Errors;
  // A header of 44 bytes and one byte for each of 441000 samples: without --bits, high quality
  // writes 8-bit sound.
  EXPECT_EQ(ReadFileBytes(Folder / "turned scan.wav").size(), 44u + 441000);
  // The scale is matched by its first digit after the point, so 0.97 may print with small errors
  // in its later digits.
  for (const char* Said : {"geometry measured: scale 0.9", "pixels per turn against 11.743590",
                           "start bearing ", "resampled picture, each sample read across its band"})
    EXPECT_NE(Run.Output.find(Said), std::string::npos) << Said << " in " << Run.Output;
}

}  // namespace
