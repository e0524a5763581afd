// korvane-decode: the window's run from the command line, one picture after
// another on the same state, for batches and scripts.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/Run.h"
#include "cli/CommandLine.h"
#include "cli/TerminalProgress.h"
#include "cli/UnwrappedImage.h"
#include "platform/BitmapFile.h"

namespace {

constexpr const char* ProgramName = "korvane-decode";

constexpr const char* Usage =
    "Usage: korvane-decode [OPTION]... PICTURE.png...\n"
    "Decode spiral pictures into 20-second 8-bit mono 22,050 Hz WAV files.\n"
    "Each picture's WAV is named after it (lower-cased, .png replaced by .wav)\n"
    "and written to the current folder. Pictures are decoded in the order given,\n"
    "each on what the one before left behind, as in the window.\n"
    "\n"
    "  --output-dir DIR        write the WAV files to DIR\n"
    "  --dump-raster FILE.bmp  only load the pictures, then save the source\n"
    "                          raster as a 24-bit BMP file\n"
    "  --verbose               print each picture's disc centre and track columns,\n"
    "                          and a progress bar when standard error is a terminal\n"
    "  --unwrapped FILE.png    also save the unwrapped raster (960 columns, one row\n"
    "                          per sample of a turn) as a greyscale PNG, under a\n"
    "                          strip that marks each track column found in white\n"
    "                          and its two neighbours in grey; with several\n"
    "                          pictures, the last one decoded\n"
    "  --help                  show this help and exit\n"
    "  --version               show the version and exit\n"
    "\n"
    "Exit status: 0 when every picture was decoded, 1 when one failed (the rest\n"
    "are not processed), 2 for a wrong command line.\n";

struct TOptions {
  std::optional<std::string> OutputDir;
  std::optional<std::string> DumpRaster;
  std::optional<std::string> Unwrapped;
  bool Verbose = false;
  std::vector<std::string> Pictures;
};

std::string Absolute(const std::string& Path) {
  return std::filesystem::absolute(std::filesystem::path(Path)).string();
}

TOptions ParseOptions(int ArgCount, char** Args) {
  TOptions Options;
  bool OptionsEnded = false;
  for (int At = 1; At < ArgCount; ++At) {
    const std::string Arg = Args[At];
    if (!OptionsEnded) AnswerHelpOrVersion(Arg, ProgramName, Usage);
    if (OptionsEnded || Arg.empty() || Arg[0] != '-' || Arg == "-") {
      Options.Pictures.push_back(Arg);
    } else if (Arg == "--") {
      OptionsEnded = true;
    } else if (Arg == "--output-dir") {
      Options.OutputDir = OptionValue(ProgramName, ArgCount, Args, At);
    } else if (Arg == "--dump-raster") {
      Options.DumpRaster = OptionValue(ProgramName, ArgCount, Args, At);
    } else if (Arg == "--unwrapped") {
      Options.Unwrapped = OptionValue(ProgramName, ArgCount, Args, At);
    } else if (Arg == "--verbose") {
      Options.Verbose = true;
    } else {
      UsageError(ProgramName, "unknown option '" + Arg + "'");
    }
  }
  if (Options.Pictures.empty()) UsageError(ProgramName, "no picture given");
  return Options;
}

std::optional<std::string> AbsoluteIfGiven(const std::optional<std::string>& Path) {
  return Path ? std::optional(Absolute(*Path)) : std::nullopt;
}

void PrintReport(const std::string& Picture, const TDecodeReport& Report) {
  std::printf("%s: disc centre at row %.6Lf, column %.6Lf\n", Picture.c_str(),
              Report.Centre.Row, Report.Centre.Column);
  std::printf("%s: %d track%s at columns", Picture.c_str(), Report.TracksFound,
              Report.TracksFound == 1 ? "" : "s");
  for (int Track = 0; Track < Report.TracksFound; ++Track)
    std::printf(" %d", Report.TrackColumns[Track]);
  std::printf("\n");
  std::fflush(stdout);
}

// What the pass shows the user once its tracks are found. The bar, full
// by then, keeps its line and the report starts below it.
TDecodeInspector InspectorFor(const TOptions& Options, const std::string& Picture,
                              const std::optional<std::string>& UnwrappedPath,
                              TTerminalProgress& Bar) {
  if (!Options.Verbose && !UnwrappedPath) return {};
  return [&Options, Picture, UnwrappedPath, &Bar](const TDecodeReport& Report,
                                                  const TBitmap24& Unwrapped) {
    Bar.Abandon();
    if (Options.Verbose) PrintReport(Picture, Report);
    if (UnwrappedPath) SavePngFile(UnwrappedImage(Unwrapped, Report), *UnwrappedPath);
  };
}

}  // namespace

int main(int ArgCount, char** Args) {
  const TOptions Options = ParseOptions(ArgCount, Args);
  // Paths are fixed before the folder changes, as the dialog returns full paths.
  std::vector<std::string> Paths;
  for (const std::string& Picture : Options.Pictures) Paths.push_back(Absolute(Picture));
  const std::optional<std::string> DumpPath = AbsoluteIfGiven(Options.DumpRaster);
  const std::optional<std::string> UnwrappedPath = AbsoluteIfGiven(Options.Unwrapped);
  if (Options.OutputDir && ::chdir(Options.OutputDir->c_str()) != 0) {
    std::perror((std::string(ProgramName) + ": " + *Options.OutputDir).c_str());
    return 1;
  }

  CreateRunState();
  TNoProgress Silent;
  TTerminalProgress Bar;
  const bool ShowBar = Options.Verbose && ::isatty(2);
  TProgress& Progress = ShowBar ? static_cast<TProgress&>(Bar) : Silent;
  for (std::size_t At = 0; At < Paths.size(); ++At) {
    try {
      LoadSourcePicture(Paths[At]);
      if (!DumpPath)
        DecodeSpiral(Progress, InspectorFor(Options, Options.Pictures[At], UnwrappedPath, Bar));
    } catch (const std::exception& Error) {
      Bar.Abandon();
      return ReportFailure(ProgramName, Options.Pictures[At], Error);
    }
  }
  if (DumpPath) {
    try {
      SaveBitmapFile(SourceBitmap, *DumpPath);
    } catch (const std::exception& Error) {
      return ReportFailure(ProgramName, *Options.DumpRaster, Error);
    }
  }
  return 0;
}
