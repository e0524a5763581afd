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
    "   or: korvane --quality high [PICTURE.png|PICTURE.jpg]\n"
    "Open the Korvane window, which turns a spiral picture back into sound: a\n"
    "20-second 8-bit mono 22,050 Hz WAV file, written beside the picture and\n"
    "opened in the window's player. Given a picture, the window decodes it at\n"
    "once, as if it had been chosen with the open button; a picture dropped\n"
    "onto the window is decoded the same way.\n"
    "\n"
    "  --quality exact|high  exact (the default) decodes as the window always\n"
    "                        has; high decodes with the high-fidelity decoder,\n"
    "                        which measures the spiral's geometry from the\n"
    "                        picture and reads .jpg and .jpeg pictures too (as\n"
    "                        their luminance; WAV named with .wav in place of\n"
    "                        the extension): the picture given here and every\n"
    "                        one opened later with the button, Ctrl+O or a drop\n"
    "  --help                show this help and exit\n"
    "  --version             show the version and exit\n"
    "\n"
    "Exit status: 0 when the window has been closed, 2 for a wrong command line.\n";

// What the command line asks for. Picture stays empty when none is named, and the window then
// opens without starting a run.
struct TStart {
  TDecodeQuality Quality = TDecodeQuality::Exact;
  std::optional<std::string> Picture;
};

// The names are matched exactly, case included. UsageError must not return, as no value follows it
// here.
TDecodeQuality QualityNamed(const std::string& Name) {
  if (Name == "exact") return TDecodeQuality::Exact;
  if (Name == "high") return TDecodeQuality::High;
  UsageError(ProgramName, "option '--quality' needs exact or high, not '" + Name + "'");
}

// Read before Qt starts, so that --help, --version and a wrong command line
// need no display and never show a window.
TStart StartFrom(int ArgCount, char** Args) {
  TStart Start;
  // Set by "--". From then on each argument counts as a picture name, so "korvane -- -a.png" opens
  // -a.png and even "--help" would be taken as a file.
  bool OptionsEnded = false;
  for (int At = 1; At < ArgCount; ++At) {
    const std::string Arg = Args[At];
    if (!OptionsEnded) AnswerHelpOrVersion(Arg, ProgramName, Usage);
    if (!OptionsEnded && Arg == "--") {
      OptionsEnded = true;
    } else if (!OptionsEnded && Arg == "--quality") {
      // A repeated --quality replaces the earlier choice, so the last one counts.
      Start.Quality = QualityNamed(OptionValue(ProgramName, ArgCount, Args, At));
    } else if (!OptionsEnded && Arg.size() > 1 && Arg[0] == '-') {
      // A lone "-" has size 1 and falls through to the picture branches; "-x" is refused here.
      UsageError(ProgramName, "unknown option '" + Arg + "'");
    } else if (Start.Picture) {
      UsageError(ProgramName, "only one picture can be opened");
    } else {
      // The name is only stored; whether the file exists or can be read shows when the run loads
      // it.
      Start.Picture = Arg;
    }
  }
  return Start;
}

}  // namespace

int main(int ArgCount, char** Args) {
  // The queued lambda below holds Start and Form1 by reference. Both are locals of main and so
  // outlive the event loop that runs it.
  const TStart Start = StartFrom(ArgCount, Args);
  // Qt needs the application object before any widget is made, so it comes ahead of the icon and
  // the form.
  QApplication Application(ArgCount, Args);
  Application.setWindowIcon(AppIcon());
  TForm1 Form1(Start.Quality);
  Form1.show();
  // The run starts from the event loop, once the window is on the screen.
  if (Start.Picture)
    QTimer::singleShot(0, &Form1, [&Form1, &Start] { Form1.OpenPicture(*Start.Picture); });
  // Blocks until the event loop ends; its result becomes the exit status.
  return Application.exec();
}
