#include "app/window/Unit1.h"

#include <QFont>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

#include <exception>
#include <new>

#include "app/HighFidelityRun.h"
#include "app/Run.h"
#include "app/window/FileDrop.h"
#include "app/window/ProgressBar.h"
#include "platform/qt/ErrorBoxDialog.h"
#include "sound/playback/MediaPlayer.h"

namespace {

// The window is laid out for 96 dpi with 11-pixel characters of the system's
// sans-serif face; Qt scales these logical pixels to the screen.
QFont WindowFont(bool Bold) {
  QFont Font("Sans Serif");
  Font.setStyleHint(QFont::SansSerif);
  Font.setPixelSize(11);
  Font.setBold(Bold);
  return Font;
}

// The high-fidelity window reads JPEG pictures as well, and offers them.
const char* FilterFor(TDecodeQuality Quality) {
  return Quality == TDecodeQuality::High ? "PNG or JPEG image|*.png;*.jpg;*.jpeg"
                                         : "PNG image|*.png";
}

}  // namespace

TForm1::TForm1(TDecodeQuality Quality, QWidget* Parent)
    : QWidget(Parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      OpenDialog1(this),
      MediaPlayer1(new TMediaPlayer(this)),
      Button1(new QPushButton(QString::fromUtf8("Открыть PNG"), this)),
      ProgressBar1(new TProgressBar(this)),
      FQuality(Quality) {
  setObjectName("Form1");
  setWindowTitle("Korvane task solver");
  setFont(WindowFont(false));
  setFixedSize(294, 120);
  move(438, 281);

  MediaPlayer1->setObjectName("MediaPlayer1");
  MediaPlayer1->setGeometry(12, 48, 85, 30);
  Button1->setObjectName("Button1");
  Button1->setGeometry(12, 12, 121, 25);
  Button1->setFont(WindowFont(true));
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setGeometry(12, 96, 265, 7);
  setTabOrder(MediaPlayer1, Button1);
  setTabOrder(Button1, ProgressBar1);

  OpenDialog1.SetFilter(FilterFor(FQuality));
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  AddDesktopWaysIn();
  FormCreate();
}

// Ctrl+O clicks Button1, which does nothing while the button is disabled; a
// dropped file is taken under the same condition.
void TForm1::AddDesktopWaysIn() {
  connect(new QShortcut(QKeySequence::Open, this), &QShortcut::activated, Button1,
          &QPushButton::click);
  new TFileDrop(
      this, [this] { return Button1->isEnabled(); },
      [this](const std::string& Picture) { OpenPicture(Picture); });
}

void TForm1::FormCreate() { CreateRunState(); }

void TForm1::Button1Click() {
  if (OpenDialog1.Execute()) RunChosenPicture();
}

void TForm1::OpenPicture(const std::string& Picture) {
  if (!Button1->isEnabled()) return;
  OpenDialog1.Choose(Picture);
  RunChosenPicture();
}

// No step catches a failure: the first one ends the run, the later steps do
// not happen and Button1 stays disabled. Exceptions cannot cross Qt's event
// loop, so this is where the default error box is shown in their place.
void TForm1::RunChosenPicture() {
  Button1->setEnabled(false);
  try {
    MediaPlayer1->Close();
    LoadPicture(OpenDialog1.FileName());
    DecodeSpiral();
    MediaPlayer1->SetFileName(WaveFileName);
    MediaPlayer1->Open();
    Button1->setEnabled(true);
  } catch (const std::bad_alloc&) {
    ShowErrorBox(this, "Out of memory");
  } catch (const std::exception& Error) {
    ShowErrorBox(this, Error.what());
  }
}

void TForm1::LoadPicture(const std::string& FileName) {
  if (FQuality == TDecodeQuality::High)
    LoadSourcePictureOrJpeg(FileName);
  else
    LoadSourcePicture(FileName);
}

void TForm1::DecodeSpiral() {
  if (FQuality == TDecodeQuality::High)
    DecodeSpiralHighFidelity();
  else
    ::DecodeSpiral(*ProgressBar1);
}
