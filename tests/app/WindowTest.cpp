// The real window under Qt's offscreen platform: Button1 clicked, the open
// dialog answered as a user would, and what the run leaves behind.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include <filesystem>

#include "ModalAnswers.h"
#include "app/Run.h"
#include "app/window/ProgressBar.h"
#include "platform/ErrorBox.h"
#include "sound/playback/MediaPlayer.h"
#include "tests/app/WindowFixture.h"
#include "tests/support/SpiralFixture.h"

namespace fs = std::filesystem;

namespace {

using Window = TWindowTest;

}  // namespace

TEST_F(Window, IsTheFixedWindowOfItsDescription) {
  EXPECT_EQ(Form->windowTitle(), "Korvane task solver");
  EXPECT_EQ(Form->size(), QSize(294, 120));
  // Equal minimum and maximum sizes are what keep the user from resizing the window.
  EXPECT_EQ(Form->minimumSize(), Form->maximumSize());
  EXPECT_FALSE(Form->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(Form->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_EQ(Form->Button1->geometry(), QRect(12, 12, 121, 25));
  EXPECT_EQ(Form->Button1->text(), QString::fromUtf8("Открыть PNG"));
  EXPECT_TRUE(Form->Button1->font().bold());
  EXPECT_EQ(Form->MediaPlayer1->geometry(), QRect(12, 48, 85, 30));
  EXPECT_EQ(Form->ProgressBar1->geometry(), QRect(12, 96, 265, 7));
  EXPECT_EQ(Form->ProgressBar1->maximum(), 100);
  EXPECT_FALSE(Form->ProgressBar1->isTextVisible());
  EXPECT_TRUE(Form->Button1->isEnabled());
}

TEST_F(Window, CancellingTheDialogChangesNothing) {
  // An empty answer stands for a cancelled dialog.
  AnswerOpenDialog("");
  Form->Button1->click();
  EXPECT_TRUE(Form->Button1->isEnabled());
  // A run would set the maximum to its 11025 rows, so 100 shows that none began.
  EXPECT_EQ(Form->ProgressBar1->maximum(), 100);
  EXPECT_EQ(fs::current_path(), fs::temp_directory_path());
}

TEST_F(Window, ARunWritesTheSoundBesideThePictureAndOpensIt) {
  const fs::path Picture = WriteSpiralPicture(Folder / "Disc 07.PNG");
  AnswerOpenDialog(Picture.string());
  Form->Button1->click();

  EXPECT_TRUE(Form->Button1->isEnabled());
  // The range stays at the run's row count afterwards; only the position goes back to 0.
  EXPECT_EQ(Form->ProgressBar1->maximum(), 11025);
  EXPECT_EQ(Form->ProgressBar1->value(), 0);
  // The fixture starts in the system's temporary directory, not in Folder, so this shows that the
  // sound follows the picture and not the folder the program started in.
  ASSERT_TRUE(fs::exists(Folder / "disc 07.wav"));
  EXPECT_EQ(fs::file_size(Folder / "disc 07.wav"), 441044u);
  EXPECT_TRUE(Form->MediaPlayer1->IsOpen());
  EXPECT_EQ(Form->MediaPlayer1->FileName(), "disc 07.wav");
  // The dialog keeps the full path, while the player is given the bare file name.
  EXPECT_EQ(Form->OpenDialog1.FileName(), Picture.string());

  // The same picture again: the player lets go of the file before it is rewritten.
  AnswerOpenDialog(Picture.string());
  Form->Button1->click();
  EXPECT_TRUE(Form->Button1->isEnabled());
  EXPECT_TRUE(Form->MediaPlayer1->IsOpen());
}

TEST_F(Window, AFailedRunShowsTheErrorBoxAndLeavesTheButtonDisabled) {
  const fs::path Picture = WriteGreyPicture(Folder / "grey.png");
  AnswerOpenDialog(Picture.string());
  // The click returns only when the run is over, error box included, so it is passed in as a
  // callable and what the box showed is looked at afterwards.
  const TErrorBoxSeen Seen = ErrorBoxShownBy([this] { Form->Button1->click(); });

  // The fixture's default quality is Exact, whose decoder reports a picture without a dark centre
  // in these words; the high quality decoder has a message of its own.
  EXPECT_EQ(Seen.Text, "Invalid floating point operation.");
  EXPECT_EQ(Seen.Title,
            ApplicationTitle(QCoreApplication::applicationFilePath().toStdString()));
  EXPECT_EQ(Seen.Icon, QMessageBox::Critical);
  EXPECT_EQ(Seen.Buttons, 1);
  EXPECT_FALSE(Form->Button1->isEnabled());
  // The range was already set when the run failed, so the picture had loaded and it was the
  // decoding that gave up, before any WAV was written.
  EXPECT_EQ(Form->ProgressBar1->maximum(), 11025);
  EXPECT_EQ(Form->ProgressBar1->value(), 0);
  EXPECT_FALSE(Form->MediaPlayer1->IsOpen());
  EXPECT_FALSE(fs::exists(Folder / "grey.wav"));
  EXPECT_TRUE(Form->isVisible());
}

int main(int ArgCount, char** Args) {
  // Qt chooses its platform plugin while QApplication is constructed, so the variable has to be
  // set first. The application object must in turn exist before a test creates a window.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication Application(ArgCount, Args);
  testing::InitGoogleTest(&ArgCount, Args);
  return RUN_ALL_TESTS();
}
