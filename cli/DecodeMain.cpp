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
    "  --help                  show this help and exit\n"
    "  --version               show the version and exit\n"
    "\n"
    "Exit status: 0 when every picture was decoded, 1 when one failed (the rest\n"
    "are not processed), 2 for a wrong command line.\n";

struct TOptions {
  std::optional<std::string> OutputDir;
  std::optional<std::string> DumpRaster;
  std::vector<std::string> Pictures;
};

[[noreturn]] void UsageError(const std::string& Problem) {
  std::cerr << ProgramName << ": " << Problem << "\nTry '" << ProgramName << " --help'.\n";
  std::exit(2);
}

std::string Absolute(const std::string& Path) {
  return std::filesystem::absolute(std::filesystem::path(Path)).string();
}

TOptions ParseOptions(int ArgCount, char** Args) {
  TOptions Options;
  bool OptionsEnded = false;
  for (int At = 1; At < ArgCount; ++At) {
    const std::string Arg = Args[At];
    auto Value = [&]() -> std::string {
      if (At + 1 >= ArgCount) UsageError("option '" + Arg + "' needs a value");
      return Args[++At];
    };
    if (OptionsEnded || Arg.empty() || Arg[0] != '-' || Arg == "-") {
      Options.Pictures.push_back(Arg);
    } else if (Arg == "--") {
      OptionsEnded = true;
    } else if (Arg == "--help") {
      std::cout << Usage;
      std::exit(0);
    } else if (Arg == "--version") {
      std::cout << ProgramName << " " << KORVANE_VERSION << "\n";
      std::exit(0);
    } else if (Arg == "--output-dir") {
      Options.OutputDir = Value();
    } else if (Arg == "--dump-raster") {
      Options.DumpRaster = Value();
    } else {
      UsageError("unknown option '" + Arg + "'");
    }
  }
  if (Options.Pictures.empty()) UsageError("no picture given");
  return Options;
}

int ReportFailure(const std::string& Picture, const std::exception& Error) {
  std::cerr << ProgramName << ": " << Picture << ": " << Error.what() << "\n";
  return 1;
}

}  // namespace

int main(int ArgCount, char** Args) {
  const TOptions Options = ParseOptions(ArgCount, Args);
  // Paths are fixed before the folder changes, as the dialog returns full paths.
  std::vector<std::string> Paths;
  for (const std::string& Picture : Options.Pictures) Paths.push_back(Absolute(Picture));
  const std::optional<std::string> DumpPath =
      Options.DumpRaster ? std::optional(Absolute(*Options.DumpRaster)) : std::nullopt;
  if (Options.OutputDir && ::chdir(Options.OutputDir->c_str()) != 0) {
    std::perror((std::string(ProgramName) + ": " + *Options.OutputDir).c_str());
    return 1;
  }

  CreateRunState();
  TNoProgress Progress;
  for (std::size_t At = 0; At < Paths.size(); ++At) {
    try {
      LoadPicture(Paths[At]);
      if (!DumpPath) DecodeSpiral(Progress);
    } catch (const std::exception& Error) {
      return ReportFailure(Options.Pictures[At], Error);
    }
  }
  if (DumpPath) {
    try {
      SaveBitmapFile(SourceBitmap, *DumpPath);
    } catch (const std::exception& Error) {
      return ReportFailure(*Options.DumpRaster, Error);
    }
  }
  return 0;
}
