#pragma once
// The main window: the open button, the player, the progress bar and the
// open-file dialog. It only wires: the run's steps and the state they work
// on live in app/Run, shared with the command line.
#include <QWidget>

#include "app/window/OpenDialog.h"

class QPushButton;
class TMediaPlayer;
class TProgressBar;

// How the window's runs decode: Exact is the window's own decoder; High is
// the high-fidelity one, which reads JPEG pictures too (korvane --quality
// high). Fixed for the window's life.
enum class TDecodeQuality { Exact, High };

class TForm1 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm1(TDecodeQuality Quality = TDecodeQuality::Exact, QWidget* Parent = nullptr);

  // The controls, public so that the window's tests can drive and inspect
  // them. A test answers OpenDialog1 by accepting the modal QFileDialog
  // (object name "OpenDialog1") that Button1Click shows.
  TOpenDialog OpenDialog1;
  TMediaPlayer* MediaPlayer1;
  QPushButton* Button1;
  TProgressBar* ProgressBar1;

 public slots:
  void FormCreate();
  void Button1Click();

  // The run on Picture as if it had been confirmed in OpenDialog1: named on
  // the command line or dropped onto the window. Like a click, it does
  // nothing while Button1 is disabled.
  void OpenPicture(const std::string& Picture);

 private:
  // Ctrl+O and files dropped onto the window.
  void AddDesktopWaysIn();
  // The run from the disabling of Button1 on, on the dialog's chosen name.
  void RunChosenPicture();

  // The steps of a run, as the window calls them, each by the quality.
  void LoadPicture(const std::string& FileName);
  void DecodeSpiral();

  const TDecodeQuality FQuality;
};
