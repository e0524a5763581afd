// The window started with --quality high: the program itself on a picture
// named at start, and a picture chosen with the button in such a window,
// under Qt's offscreen platform. Each writes the WAV the window writes, with
// the samples that korvane-decode --quality high writes for the same picture.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QPushButton>

#include <filesystem>

#include "JpegFixtures.h"
#include "ModalAnswers.h"
#include "encoder/SpiralDrawing.h"
#include "platform/FileWriter.h"
#include "sound/playback/MediaPlayer.h"
#include "tests/app/WindowFixture.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/SpiralFixture.h"

namespace fs = std::filesystem;

namespace {

class HighFidelityWindow : public TWindowTest {
 protected:
  HighFidelityWindow() : TWindowTest(TDecodeQuality::High) {}

  // The 8-bit WAV named Wave that korvane-decode writes for Picture at
  // Quality.
  std::vector<std::uint8_t> DecodedByTheCommandLine(const fs::path& Picture, const std::string& Wave,
                                                    const std::string& Quality = "high") {
    fs::create_directories(Folder / "decoded");
    const TProgramRun Run = RunProgram(
        Folder, KORVANE_DECODE, "--quality " + Quality + " --output-dir decoded '" + Picture.string() + "'");
    EXPECT_EQ(Run.Status, 0) << Run.Errors;
    return ReadFileBytes(Folder / "decoded" / Wave);
  }
};

// The real program in Folder, as a file manager starts it, until Wave has
// been written or the program has ended; then the window is closed.
bool WindowProgramWrites(const fs::path& Folder, const QStringList& Arguments, const fs::path& Wave) {
  QProcess Window;
  Window.setWorkingDirectory(QString::fromStdString(Folder.string()));
  Window.start(KORVANE_WINDOW, Arguments);
  if (!Window.waitForStarted()) return false;
  const QDeadlineTimer Limit(120'000);
  while (!fs::exists(Wave) && !Limit.hasExpired() && !Window.waitForFinished(100)) {
  }
  Window.terminate();
  Window.waitForFinished();
  return fs::exists(Wave);
}

}  // namespace

TEST_F(HighFidelityWindow, TheProgramStartedWithQualityHighWritesTheHighFidelitySound) {
  const fs::path Picture = WriteSpiralPicture(Folder / "Disc 07.PNG");
  ASSERT_TRUE(WindowProgramWrites(Folder, {"--quality", "high", "Disc 07.PNG"}, Folder / "disc 07.wav"));
  const std::vector<std::uint8_t> Wave = ReadFileBytes(Folder / "disc 07.wav");
  EXPECT_EQ(Wave.size(), 441044u);
  EXPECT_EQ(Wave, DecodedByTheCommandLine(Picture, "disc 07.wav"));
  // The two decoders differ on this picture, so the sound tells which one ran.
  EXPECT_NE(Wave, DecodedByTheCommandLine(Picture, "disc 07.wav", "exact"));
}

// A JPEG picture, which only this window reads, through the open button.
TEST_F(HighFidelityWindow, ItsButtonReadsAJpegPictureWithTheHighFidelityDecoder) {
  TBitmap24 Drawn;
  DrawSpiral(SawTooth(), 22050, TSpiralLayout{}, Drawn);
  const fs::path Picture = Folder / "disc.jpg";
  WriteFileWhole(Picture.string(), JpegFileOf(Drawn, 90, TJpegColour::Grey));
  AnswerOpenDialog(Picture.string());
  Form->Button1->click();

  EXPECT_TRUE(Form->Button1->isEnabled());
  EXPECT_TRUE(Form->MediaPlayer1->IsOpen());
  EXPECT_EQ(Form->MediaPlayer1->FileName(), "disc.wav");
  ASSERT_TRUE(fs::exists(Folder / "disc.wav"));
  EXPECT_EQ(ReadFileBytes(Folder / "disc.wav"), DecodedByTheCommandLine(Picture, "disc.wav"));
}

TEST_F(HighFidelityWindow, AFailedRunShowsTheDecodersMessageInTheErrorBox) {
  const fs::path Picture = WriteGreyPicture(Folder / "grey.png");
  const TErrorBoxSeen Seen = ErrorBoxShownBy([&] { Form->OpenPicture(Picture.string()); });
  EXPECT_EQ(Seen.Text, "No dark disc found to centre the spiral on.");
  EXPECT_FALSE(Form->Button1->isEnabled());
  EXPECT_FALSE(Form->MediaPlayer1->IsOpen());
  EXPECT_FALSE(fs::exists(Folder / "grey.wav"));
}
