// The window's other ways into a run: the picture named on its command line,
// a file dropped onto it and Ctrl+O, driven as the desktop drives them under
// Qt's offscreen platform, with the same outcome as a choice in the dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QDialog>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <filesystem>

#include "ModalAnswers.h"
#include "app/window/ProgressBar.h"
#include "sound/playback/MediaPlayer.h"
#include "tests/app/WindowFixture.h"
#include "tests/support/SpiralFixture.h"

namespace fs = std::filesystem;

namespace {

class WindowWaysIn : public TWindowTest {
 protected:
  // Ctrl+O reaches only the active window.
  void SetUp() override {
    TWindowTest::SetUp();
    QApplication::setActiveWindow(Form.get());
  }

  // Drags Files over the window and, when the window takes the drag, drops
  // them and lets the event loop start the run. True when the drag was taken.
  bool DropFiles(const std::vector<QUrl>& Files) {
    QMimeData Data;
    Data.setUrls(QList<QUrl>(Files.begin(), Files.end()));
    const QPoint Where(150, 60);
    QDragEnterEvent Enter(Where, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form.get(), &Enter);
    if (!Enter.isAccepted()) return false;
    QDropEvent Drop(QPointF(Where), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form.get(), &Drop);
    EXPECT_TRUE(Drop.isAccepted());
    QCoreApplication::processEvents();
    return true;
  }

  void ExpectSoundOpen(const fs::path& Wave) {
    EXPECT_TRUE(Form->Button1->isEnabled());
    ASSERT_TRUE(fs::exists(Wave));
    EXPECT_EQ(fs::file_size(Wave), 441044u);
    EXPECT_TRUE(Form->MediaPlayer1->IsOpen());
    EXPECT_EQ(Form->MediaPlayer1->FileName(), Wave.filename().string());
    EXPECT_EQ(fs::current_path(), Wave.parent_path());
  }
};

QUrl FileUrl(const fs::path& Path) { return QUrl::fromLocalFile(QString::fromStdString(Path)); }

// Whether Action shows any modal box; one that is shown is cancelled.
bool ShowsAModalBox(const std::function<void()>& Action) {
  bool Shown = false;
  QTimer Watch;
  QObject::connect(&Watch, &QTimer::timeout, [&Shown] {
    if (auto* Dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      Shown = true;
      Dialog->reject();
    }
  });
  Watch.start(5);
  Action();
  QTest::qWait(50);
  return Shown;
}

}  // namespace

// The name as given at start, relative to the folder the program started in,
// becomes the dialog's full chosen name for its next showing.
TEST_F(WindowWaysIn, APictureNamedAtStartRunsAsIfChosenInTheDialog) {
  WriteSpiralPicture(Folder / "Disc 07.PNG");
  const fs::path Relative = Folder.filename() / "Disc 07.PNG";
  Form->OpenPicture(Relative.string());

  ExpectSoundOpen(Folder / "disc 07.wav");
  EXPECT_EQ(Form->OpenDialog1.FileName(), (Folder / "Disc 07.PNG").string());
  EXPECT_EQ(Form->ProgressBar1->maximum(), 11025);
}

TEST_F(WindowWaysIn, ADroppedFileRunsTheFirstOfSeveral) {
  WriteSpiralPicture(Folder / "first.png");
  WriteSpiralPicture(Folder / "second.png");
  ASSERT_TRUE(DropFiles({FileUrl(Folder / "first.png"), FileUrl(Folder / "second.png")}));

  ExpectSoundOpen(Folder / "first.wav");
  EXPECT_FALSE(fs::exists(Folder / "second.wav"));

  // With a sound open the window takes the next drop, as the button takes a click.
  ASSERT_TRUE(DropFiles({FileUrl(Folder / "second.png")}));
  ExpectSoundOpen(Folder / "second.wav");
}

TEST_F(WindowWaysIn, ADragOfSomethingElseThanAFileIsRefused) {
  EXPECT_FALSE(DropFiles({QUrl("https://example.invalid/disc.png")}));
  EXPECT_FALSE(DropFiles({}));
  EXPECT_TRUE(Form->Button1->isEnabled());
}

TEST_F(WindowWaysIn, CtrlOOpensTheDialogAsAClickDoes) {
  const fs::path Picture = WriteSpiralPicture(Folder / "disc.png");
  AnswerOpenDialog(Picture.string());
  QTest::keyClick(Form.get(), Qt::Key_O, Qt::ControlModifier);
  ExpectSoundOpen(Folder / "disc.wav");
}

// After a failed run the button stays disabled, and with it every other way in.
TEST_F(WindowWaysIn, AfterAFailedRunNoWayInStartsAnother) {
  const fs::path Grey = WriteGreyPicture(Folder / "grey.png");
  const TErrorBoxSeen Seen = ErrorBoxShownBy([&] { Form->OpenPicture(Grey.string()); });
  EXPECT_EQ(Seen.Text, "Invalid floating point operation.");
  EXPECT_FALSE(Form->Button1->isEnabled());
  EXPECT_FALSE(Form->MediaPlayer1->IsOpen());

  const fs::path Picture = WriteSpiralPicture(Folder / "disc.png");
  EXPECT_FALSE(DropFiles({FileUrl(Picture)}));
  EXPECT_FALSE(ShowsAModalBox([&] { Form->OpenPicture(Picture.string()); }));
  EXPECT_FALSE(ShowsAModalBox(
      [&] { QTest::keyClick(Form.get(), Qt::Key_O, Qt::ControlModifier); }));
  EXPECT_FALSE(fs::exists(Folder / "disc.wav"));
  EXPECT_FALSE(Form->Button1->isEnabled());
}
