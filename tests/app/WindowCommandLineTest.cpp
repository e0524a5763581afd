// korvane's command line as the desktop and scripts use it. A wrong one and
// --help and --version are answered before the window system is touched: the
// program runs here with no display at all, where opening a window aborts.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempFolder.h"

namespace {

struct TCommandLine {
  const char* Name;
  const char* Arguments;
  int Status;
  const char* Output;  // the start of standard output
  const char* Errors;  // all of standard error
};

class WindowCommandLine : public TTempFolderTest,
                          public testing::WithParamInterface<TCommandLine> {};

TEST_P(WindowCommandLine, IsAnsweredWithoutAWindow) {
  const TCommandLine& Case = GetParam();
  const TProgramRun Run =
      RunProgram(Folder, "env", std::string("-u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb '") +
                                    KORVANE_WINDOW + "' " + Case.Arguments);
  EXPECT_EQ(Run.Status, Case.Status);
  EXPECT_EQ(Run.Output.substr(0, std::string(Case.Output).size()), Case.Output);
  EXPECT_EQ(Run.Errors, Case.Errors);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowCommandLine,
    testing::Values(
        TCommandLine{"Help", "--help", 0, "Usage: korvane [PICTURE.png]\n", ""},
        TCommandLine{"Version", "--version", 0, "korvane " KORVANE_VERSION "\n", ""},
        TCommandLine{"TwoPictures", "a.png b.png", 2, "",
                     "korvane: only one picture can be opened\nTry 'korvane --help'.\n"},
        TCommandLine{"UnknownOption", "--fullscreen a.png", 2, "",
                     "korvane: unknown option '--fullscreen'\nTry 'korvane --help'.\n"},
        TCommandLine{"QtOption", "-platform offscreen", 2, "",
                     "korvane: unknown option '-platform'\nTry 'korvane --help'.\n"},
        TCommandLine{"PictureAfterTwoDashes", "-- -a.png b.png", 2, "",
                     "korvane: only one picture can be opened\nTry 'korvane --help'.\n"},
        TCommandLine{"QualityWithoutValue", "--quality", 2, "",
                     "korvane: option '--quality' needs a value\nTry 'korvane --help'.\n"},
        TCommandLine{"QualityOfAnotherValue", "--quality best a.png", 2, "",
                     "korvane: option '--quality' needs exact or high, not 'best'\n"
                     "Try 'korvane --help'.\n"},
        TCommandLine{"QualityHighAndTwoPictures", "--quality high a.jpg b.png", 2, "",
                     "korvane: only one picture can be opened\nTry 'korvane --help'.\n"}),
    [](const testing::TestParamInfo<TCommandLine>& Info) { return Info.param.Name; });

}  // namespace
