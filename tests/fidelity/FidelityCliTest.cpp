// korvane-decode's --quality and --bits as scripts see them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <filesystem>
#include <string>

#include "BandPlace.h"
#include "PictureFamily.h"
#include "PictureFiles.h"
#include "picture/PngWriter.h"
#include "fidelity/TrackLayout.h"
#include "sound/SoundFormat.h"
#include "tests/support/ProgramRun.h"

namespace fs = std::filesystem;

namespace {

// Runs korvane-decode as a child process in a temporary folder and checks what a script would see:
// exit status, printed text and the files left behind. Set-up draws the tune as tune.png, and
// tests that need another drawing or damage add their own picture. Decode runs in that folder, so
// arguments name files without a path and outputs are looked for there too.
class FidelityCli : public TTempFolderTest {
 protected:
  // The base set-up comes first because Draw copies into Folder.
  void SetUp() override {
    TTempFolderTest::SetUp();
    Draw(TFamilyDrawing::Nearest, "tune.png");
  }
  // Copies the family picture into Folder under Name. The copy throws if Name already exists
  // there, so a test cannot draw twice under one name.
  void Draw(TFamilyDrawing Drawing, const std::string& Name, const TFamilyDamage& Damage = {}) const {
    const TFamilyPicture Picture =
        DrawFamilyPicture(FamilySound(TFamilySoundKind::Tune), Drawing, 5, TTurns::Continuous, Damage);
    fs::copy_file(Picture.File, Folder / Name);
  }
  TProgramRun Decode(const std::string& Arguments) const {
    return RunProgram(Folder, KORVANE_DECODE, Arguments);
  }
};

// Copies the header out of the file's bytes. The file must hold at least sizeof(TWaveHeader)
// bytes, so callers check its size first.
TWaveHeader HeaderOf(const std::vector<std::uint8_t>& File) {
  TWaveHeader Header{};
  std::memcpy(&Header, File.data(), sizeof Header);
  return Header;
}

}  // namespace

TEST_F(FidelityCli, ExactQualityIsTheDefaultAndHighWritesSixteenBitsWithItsEstimates) {
  ASSERT_EQ(Decode("tune.png").Status, 0);
  // Both runs write tune.wav, so the first result is moved aside before the second replaces it.
  fs::rename(Folder / "tune.wav", Folder / "default.wav");
  ASSERT_EQ(Decode("--quality exact tune.png").Status, 0);
  EXPECT_EQ(ReadFileBytes(Folder / "tune.wav"), ReadFileBytes(Folder / "default.wav"));

  const TProgramRun High = Decode("--quality high --bits 16 --verbose tune.png");
  ASSERT_EQ(High.Status, 0) << High.Errors;
  EXPECT_NE(High.Output.find("tune.png: high fidelity: frame: centre at row 1024.00"), std::string::npos)
      << High.Output;
  EXPECT_NE(High.Output.find("scale 1.000000; start bearing 90.0000 degrees"), std::string::npos) << High.Output;
  EXPECT_NE(High.Output.find("drawing: each pixel shows the samples around its own place"), std::string::npos)
      << High.Output;
  // This text must be absent: its presence would mean that the high-fidelity sound had been given
  // up for the exact one.
  EXPECT_EQ(High.Output.find("the exact decode is the result"), std::string::npos) << High.Output;
  const std::vector<std::uint8_t> Wave = ReadFileBytes(Folder / "tune.wav");
  ASSERT_EQ(Wave.size(), 44u + 2 * 441000);
  const TWaveHeader Header = HeaderOf(Wave);
  EXPECT_EQ(Header.SampleBits, 16);
  EXPECT_EQ(Header.BlockAlign, 2);
  // 22050 samples of 2 bytes make 44100 bytes a second, and 441000 samples make 882000 bytes of
  // data. RiffSize adds the 36 header bytes that follow its own field.
  EXPECT_EQ(Header.BytesPerSec, 44100u);
  EXPECT_EQ(Header.DataSize, 882000u);
  EXPECT_EQ(Header.RiffSize, 882036u);
  EXPECT_EQ(Header.SamplesPerSec, 22050u);
}

// Enlarged, a ray painting's pixels are each a blend of a few drawn
// pixels, each showing one sample.
TEST_F(FidelityCli, VerboseNamesTheDrawnGridOfAnEnlargedRayPainting) {
  Draw(TFamilyDrawing::Rays, "enlarged.png", MagickWarp(TMagickFilter::Lanczos, 1.4, 0));
  const TProgramRun High = Decode("--quality high --verbose enlarged.png");
  ASSERT_EQ(High.Status, 0) << High.Errors;
  // The expected text stops after "1.", which leaves the digits that follow free to vary.
  EXPECT_NE(High.Output.find("enlarged.png: high fidelity: drawn grid: each drawn pixel shows the last sample whose "
                             "ray lands on it, 1."),
            std::string::npos)
      << High.Output;
  EXPECT_NE(High.Output.find("drawn pixels, solved first from the first stage's reading, 3 rounds; misses the "
                             "held-out pixels by"),
            std::string::npos)
      << High.Output;
  EXPECT_NE(High.Output.find("; its sound is the result\n"), std::string::npos) << High.Output;
}

TEST_F(FidelityCli, VerboseNamesARayPaintersDrawing) {
  Draw(TFamilyDrawing::Rays, "rays.png");
  const TProgramRun High = Decode("--quality high --verbose rays.png");
  ASSERT_EQ(High.Status, 0) << High.Errors;
  EXPECT_NE(High.Output.find("rays.png: high fidelity: drawing: each pixel shows the last sample whose ray lands "
                             "on it"),
            std::string::npos)
      << High.Output;
}

// The overlay of a photograph (a keystone of 2.5 % by ImageMagick): the
// green marks lie on the bands' middles where the camera put them, off by
// little more than the rounding of a mark to a whole pixel (whose median is
// a quarter of a pixel or less).
TEST_F(FidelityCli, OverlayMarksAPhotographsBandsWhereTheyLie) {
  TFamilyDamage Damage;
  Damage.Tool = TWarpTool::Magick;
  Damage.Warp.Keystone = 0.025;
  const TFamilyPicture Picture =
      DrawFamilyPicture(FamilySound(TFamilySoundKind::Tune), TFamilyDrawing::Nearest, 5, TTurns::Continuous, Damage);
  fs::copy_file(Picture.File, Folder / "keystoned.png");
  const TProgramRun High = Decode("--quality high --verbose --overlay marks.png keystoned.png");
  ASSERT_EQ(High.Status, 0) << High.Errors;
  EXPECT_NE(High.Output.find("keystoned.png: high fidelity: photograph: "), std::string::npos) << High.Output;

  const TBitmap24 Marks = LoadedPng(Folder / "marks.png");
  const TSpiralLayout Layout;
  std::vector<double> Misses;
  for (std::int32_t Row = 0; Row < Marks.Height(); ++Row)
    for (std::int32_t Column = 0; Column < Marks.Width(); ++Column) {
      const std::uint8_t* Pixel = Marks.ScanLine(Row) + 3 * Column;
      // Just the exact mark colour counts. Its first and third channels are equal, so the test
      // does not depend on their order.
      if (!(Pixel[0] == 0 && Pixel[1] == 230 && Pixel[2] == 0)) continue;
      // The true frame takes the marked pixel back to its place in the undistorted drawing, where
      // the bands' middles are known by formula.
      const TPicturePoint Drawn = Picture.Truth.Frame.DrawnOf(Row, Column);
      const double Down = Drawn.Row - Layout.CentreRow, Across = Drawn.Column - Layout.CentreColumn;
      // Rows grow downwards, so Down is negated to count bearings anticlockwise from the right. A
      // mark straight above the centre has a bearing of 90 and a Fraction of 0.25.
      const double Bearing = std::fmod(std::atan2(-Down, Across) * 180 / std::numbers::pi + 360, 360);
      const double Fraction = std::fmod(Bearing / 360 + 1, 1.0);  // of a turn past the start, at 0 degrees as atan2 counts
      double Nearest = 1e9;
      // A band's middle moves inwards by DrawnPixelsPerTurn over a turn, so at Fraction 0.25 it
      // lies a quarter of that inside its nominal radius. The mark is scored against the nearest
      // of all the turns.
      for (int Turn = 0; Turn < TurnCount; ++Turn)
        Nearest = std::min(Nearest, std::abs(std::hypot(Down, Across) - (NominalMiddle(Turn, 5, TTurns::Continuous) -
                                                                         Fraction * DrawnPixelsPerTurn)));
      Misses.push_back(Nearest);
    }
  // Asks for more than 160000 marks, so that a sparse overlay cannot pass on a few good ones. It
  // also keeps the indexing below away from an empty list.
  ASSERT_GT(Misses.size(), 40u * 4000);
  std::sort(Misses.begin(), Misses.end());
  // Once sorted, the middle entry is the median miss and the entry at 99 hundredths bounds all but
  // about the worst hundredth.
  EXPECT_LT(Misses[Misses.size() / 2], 0.35);
  EXPECT_LT(Misses[Misses.size() * 99 / 100], 0.8);
}

// Status 2 stands for a command line that is refused, status 1 for a picture that cannot be
// decoded. Besides unknown values, two combinations are refused: --unwrapped with high quality,
// and --overlay without it.
TEST_F(FidelityCli, RefusesWrongValuesAndFailsClearlyWithoutASpiral) {
  EXPECT_EQ(Decode("--quality best tune.png").Status, 2);
  EXPECT_EQ(Decode("--bits 12 tune.png").Status, 2);
  EXPECT_EQ(Decode("--quality high --unwrapped u.png tune.png").Status, 2);
  EXPECT_EQ(Decode("--overlay marks.png tune.png").Status, 2);
  TPngImage Grey;
  Grey.Width = Grey.Height = 1600;
  Grey.ColourType = 0;
  // One byte a pixel, all of the same grey, so there is no edge anywhere from which a disc could
  // be found.
  Grey.Pixels.assign(1600 * 1600, 40);
  SavePngFile(Grey, (Folder / "grey.png").string());
  const TProgramRun Outcome = Decode("--quality high grey.png");
  EXPECT_EQ(Outcome.Status, 1);
  // The whole error output is compared, so any additional line would fail the test.
  EXPECT_EQ(Outcome.Errors, "korvane-decode: grey.png: No dark disc found to centre the spiral on\n");
  // A failed decode must not leave a sound file behind.
  EXPECT_FALSE(fs::exists(Folder / "grey.wav"));
}
