// korvane: the window that turns a spiral picture back into sound.
#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <optional>
#include <string>

#include "app/window/AppIcon.h"
#include "app/window/Unit1.h"
#include "cli/CommandLine.h"

namespace {

constexpr const char* ProgramName = "korvane";

constexpr const char* Usage =
    "Usage: korvane [PICTURE.png]\n"
    "Open the Korvane window, which turns a spiral picture back into sound: a\n"
    "20-second 8-bit mono 22,050 Hz WAV file, written beside the picture and\n"
    "opened in the window's player. Given a picture, the window decodes it at\n"
    "once, as if it had been chosen with the open button; a picture dropped\n"
    "onto the window is decoded the same way.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "Exit status: 0 when the window has been closed, 2 for a wrong command line.\n";

// Read before Qt starts, so that --help, --version and a wrong command line
// need no display and never show a window.
std::optional<std::string> PictureToOpen(int ArgCount, char** Args) {
  std::optional<std::string> Picture;
  bool OptionsEnded = false;
  for (int At = 1; At < ArgCount; ++At) {
    const std::string Arg = Args[At];
    if (!OptionsEnded) AnswerHelpOrVersion(Arg, ProgramName, Usage);
    if (!OptionsEnded && Arg == "--") {
      OptionsEnded = true;
    } else if (!OptionsEnded && Arg.size() > 1 && Arg[0] == '-') {
      UsageError(ProgramName, "unknown option '" + Arg + "'");
    } else if (Picture) {
      UsageError(ProgramName, "only one picture can be opened");
    } else {
      Picture = Arg;
    }
  }
  return Picture;
}

}  // namespace

int main(int ArgCount, char** Args) {
  const std::optional<std::string> Picture = PictureToOpen(ArgCount, Args);
  QApplication Application(ArgCount, Args);
  Application.setWindowIcon(AppIcon());
  TForm1 Form1;
  Form1.show();
  // The run starts from the event loop, once the window is on the screen.
  if (Picture) QTimer::singleShot(0, &Form1, [&Form1, &Picture] { Form1.OpenPicture(*Picture); });
  return Application.exec();
}
