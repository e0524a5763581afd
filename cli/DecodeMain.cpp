// korvane-decode: the window's run from the command line, one picture after
// another on the same state, for batches and scripts.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Run.h"
#include "cli/CommandLine.h"
#include "cli/TerminalProgress.h"
#include "cli/UnwrappedImage.h"
#include "cli/FidelityReport.h"
#include "cli/OverlayImage.h"
#include "picture/FileExtension.h"
#include "platform/BitmapFile.h"
#include "sound/PcmSamples.h"
#include "sound/WaveWriter.h"

namespace {

constexpr const char* ProgramName = "korvane-decode";

constexpr const char* Usage =
    "Usage: korvane-decode [OPTION]... PICTURE.png...\n"
    "   or: korvane-decode --quality high [OPTION]... PICTURE.png|PICTURE.jpg...\n"
    "Decode spiral pictures into 20-second 8-bit mono 22,050 Hz WAV files.\n"
    "Each picture's WAV is named after it (lower-cased, .png replaced by .wav)\n"
    "and written to the current folder. Pictures are decoded in the order given,\n"
    "each on what the one before left behind, as in the window.\n"
    "\n"
    "  --output-dir DIR        write the WAV files to DIR\n"
    "  --dump-raster FILE.bmp  only load the pictures, then save the source\n"
    "                          raster as a 24-bit BMP file\n"
    "  --verbose               print each picture's disc centre and track columns,\n"
    "                          and a progress bar when standard error is a terminal;\n"
    "                          with --quality high, what that decoder estimated\n"
    "  --unwrapped FILE.png    also save the unwrapped raster (960 columns, one row\n"
    "                          per sample of a turn) as a greyscale PNG, under a\n"
    "                          strip that marks each track column found in white\n"
    "                          and its two neighbours in grey; with several\n"
    "                          pictures, the last one decoded\n"
    "  --quality exact|high    exact (the default) decodes as the window does;\n"
    "                          high learns from the picture how it was drawn\n"
    "                          (its spiral, its drawing, any resize, turn, blur,\n"
    "                          grain or recompression) and gives the most probable\n"
    "                          sound under that model of every pixel near the\n"
    "                          track, or the exact decode where the model explains\n"
    "                          the picture no better; .jpg and .jpeg pictures are\n"
    "                          read too (as their luminance; WAV named with .wav\n"
    "                          in place of the extension)\n"
    "  --overlay FILE.png      with --quality high, also save the picture with what\n"
    "                          that decoder found drawn over it: each turn's band\n"
    "                          middle in green, the start ray in blue, the disc\n"
    "                          centre in red; with several pictures, the last one\n"
    "                          decoded\n"
    "  --bits 8|16             sample size of the WAV files (default 8); 16 keeps\n"
    "                          the fractions that --quality high gives\n"
    "  --help                  show this help and exit\n"
    "  --version               show the version and exit\n"
    "\n"
    "Exit status: 0 when every picture was decoded, 1 when one failed (the rest\n"
    "are not processed), 2 for a wrong command line.\n";

// What the command line asked for. An optional without a value means the option was not given;
// PathValue refuses empty names, so a path that is set has at least one character.
struct TOptions {
  std::optional<std::string> OutputDir;
  std::optional<std::string> DumpRaster;
  std::optional<std::string> Unwrapped;
  std::optional<std::string> Overlay;
  bool Verbose = false;
  bool HighQuality = false;
  std::uint16_t Bits = 8;
  std::vector<std::string> Pictures;
};

// The value of an option that names a file or folder: an empty one names none.
std::string PathValue(int ArgCount, char** Args, int& At) {
  // Copied first, because OptionValue moves At on to the value and Args[At] would then put the
  // wrong text in the message.
  const std::string Option = Args[At];
  std::string Value = OptionValue(ProgramName, ArgCount, Args, At);
  if (Value.empty()) UsageError(ProgramName, "option '" + Option + "' needs a name, not an empty one");
  return Value;
}

// Reads the arguments in one pass, where an option given twice keeps its last value and pictures
// add up in order. The checks on which options go together wait until the loop has ended, so they
// hold whatever order the options came in. Wrong usage ends the process in UsageError, so this
// returns only when the checks have passed.
TOptions ParseOptions(int ArgCount, char** Args) {
  TOptions Options;
  bool OptionsEnded = false;
  for (int At = 1; At < ArgCount; ++At) {
    const std::string Arg = Args[At];
    // Arguments are answered in turn: --help before an unknown option shows the help, after it the
    // error comes first. Behind -- it is a picture's name, and right after an option that takes a
    // value it is that value, since OptionValue has already stepped past it.
    if (!OptionsEnded) AnswerHelpOrVersion(Arg, ProgramName, Usage);
    if (OptionsEnded || Arg.empty() || Arg[0] != '-' || Arg == "-") {
      if (Arg.empty()) UsageError(ProgramName, "a picture's name is empty");
      Options.Pictures.push_back(Arg);
    } else if (Arg == "--") {
      OptionsEnded = true;
    } else if (Arg == "--output-dir") {
      Options.OutputDir = PathValue(ArgCount, Args, At);
    } else if (Arg == "--dump-raster") {
      Options.DumpRaster = PathValue(ArgCount, Args, At);
    } else if (Arg == "--unwrapped") {
      Options.Unwrapped = PathValue(ArgCount, Args, At);
    } else if (Arg == "--overlay") {
      Options.Overlay = PathValue(ArgCount, Args, At);
    } else if (Arg == "--verbose") {
      Options.Verbose = true;
    } else if (Arg == "--quality") {
      const std::string Quality = OptionValue(ProgramName, ArgCount, Args, At);
      if (Quality != "exact" && Quality != "high")
        UsageError(ProgramName, "option '--quality' needs exact or high, not '" + Quality + "'");
      Options.HighQuality = Quality == "high";
    } else if (Arg == "--bits") {
      const std::string Bits = OptionValue(ProgramName, ArgCount, Args, At);
      if (Bits != "8" && Bits != "16")
        UsageError(ProgramName, "option '--bits' needs 8 or 16, not '" + Bits + "'");
      Options.Bits = Bits == "8" ? 8 : 16;
    } else {
      UsageError(ProgramName, "unknown option '" + Arg + "'");
    }
  }
  if (Options.Pictures.empty()) UsageError(ProgramName, "no picture given");
  if (Options.HighQuality && Options.Unwrapped)
    UsageError(ProgramName, "--unwrapped shows the exact decode; not with --quality high");
  if (!Options.HighQuality && Options.Overlay)
    UsageError(ProgramName, "--overlay shows what --quality high found; only with it");
  return Options;
}

void PrintReport(const std::string& Picture, const TDecodeReport& Report) {
  std::printf("%s: disc centre at row %.6Lf, column %.6Lf\n", Picture.c_str(),
              Report.Centre.Row, Report.Centre.Column);
  std::printf("%s: %d track%s at columns", Picture.c_str(), Report.TracksFound,
              Report.TracksFound == 1 ? "" : "s");
  for (int Track = 0; Track < Report.TracksFound; ++Track)
    std::printf(" %d", Report.TrackColumns[Track]);
  std::printf("\n");
  // Standard output is fully buffered when it goes to a pipe or file; the flush gets each report
  // out while the run goes on, in step with what is written to standard error.
  std::fflush(stdout);
}

// What the pass shows the user once its tracks are found. The bar, full
// by then, keeps its line and the report starts below it.
TDecodeInspector InspectorFor(const TOptions& Options, const std::string& Picture,
                              const std::optional<std::string>& UnwrappedPath,
                              TTerminalProgress& Bar) {
  if (!Options.Verbose && !UnwrappedPath) return {};
  // Options and Bar are held by reference and must outlive the inspector, as they do in main; the
  // picture's name and the path are copied. The path comes in separately because Options.Unwrapped
  // is still as typed, and a relative one would point elsewhere after main has changed folder.
  return [&Options, Picture, UnwrappedPath, &Bar](const TDecodeReport& Report,
                                                  const TUnwrapped& Unwrapped) {
    Bar.Abandon();
    if (Options.Verbose) PrintReport(Picture, Report);
    if (UnwrappedPath) SavePngFile(UnwrappedImage(Unwrapped, Report), *UnwrappedPath);
  };
}

// Either decoder's sound, on the 8-bit scale, for a file of another sample
// size or from the high-fidelity decoder.
std::vector<double> DecodedSound(const TOptions& Options, const std::string& Picture,
                                 TProgress& Progress, const TDecodeInspector& Inspect,
                                 const std::optional<std::string>& OverlayPath) {
  // This branch uses neither Progress nor Inspect: the bar does not move, and the verbose report
  // is printed only after the whole decode.
  if (Options.HighQuality) {
    TFidelityResult Result = DecodeFidelity(SourceView());
    if (Options.Verbose) PrintFidelityReport(Picture, Result.Report);
    if (OverlayPath) SavePngFile(OverlayImage(SourceView(), Result.Report), *OverlayPath);
    // Sound is a member of Result, not a local variable itself, so a plain return would copy all
    // its samples.
    return std::move(Result.Sound);
  }
  // The samples land in SampleBuffer, which outlives the call, and are widened one for one below:
  // a sample of 200 becomes 200.0.
  DecodeSamples(SourceView(), SoundFormat.SampleRate, Progress, SampleBuffer, Inspect);
  Progress.SetPosition(0);
  return std::vector<double>(SampleBuffer.begin(), SampleBuffer.end());
}

// The window's decode and file where the options are the window's own,
// the same run with the sound in another form otherwise.
void DecodePicture(const TOptions& Options, const std::string& Picture, TProgress& Progress,
                   const TDecodeInspector& Inspect, const std::optional<std::string>& OverlayPath) {
  // Only exact quality with 8 bits goes this way, and DecodeSpiral then does the saving too. Exact
  // with 16 bits, and high with 8 or 16, take the sound as doubles from DecodedSound and are saved
  // below.
  if (!Options.HighQuality && Options.Bits == 8) return DecodeSpiral(Progress, Inspect);
  const std::vector<double> Sound = DecodedSound(Options, Picture, Progress, Inspect, OverlayPath);
  SaveWaveFile(MakeWaveHeader(SoundFormatWithBits(Options.Bits)), PcmSamples(Sound, Options.Bits),
               WaveFileName);
}

// The window skips a picture that is not a PNG file without a word; a
// script is told, before any picture is decoded. The high-fidelity decoder
// reads JPEG pictures too.
void RefuseOtherPictures(const std::vector<std::string>& Pictures, bool JpegToo) {
  // Goes by the names alone, so a file with a fitting name but other contents passes here and is
  // left to the loading. One wrong name among ten ends the run with status 1 and no WAV file
  // written.
  for (const std::string& Picture : Pictures)
    if (!HasPngExtension(Picture) && !(JpegToo && HasJpegExtension(Picture))) {
      std::cerr << ProgramName << ": " << Picture
                << (JpegToo ? ": only PNG and JPEG pictures, whose names end in .png, .jpg or "
                              ".jpeg, can be decoded\n"
                            : ": only PNG pictures, whose names end in .png, can be decoded\n");
      std::exit(1);
    }
}

// Paths are fixed before the folder changes, as the dialog returns full
// paths. A relative path whose folder was removed is that path's failure.
std::string AbsoluteOrQuit(const std::string& Path) {
  // front() needs a path that is not empty, which ParseOptions and PathValue have made sure of.
  if (Path.front() == '/') return Path;
  // Given a null buffer and size 0, getcwd allocates one of the needed length with malloc, hence
  // free as the deleter.
  const std::unique_ptr<char, decltype(&std::free)> Current(::getcwd(nullptr, 0), &std::free);
  if (!Current) {
    std::cerr << ProgramName << ": " << Path
              << ": the current folder cannot be found: " << std::strerror(errno) << "\n";
    std::exit(1);
  }
  return std::string(Current.get()) + "/" + Path;
}

std::optional<std::string> AbsoluteIfGiven(const std::optional<std::string>& Path) {
  return Path ? std::optional(AbsoluteOrQuit(*Path)) : std::nullopt;
}

}  // namespace

// Settles what the command line alone can decide, then changes folder, and only then loads
// pictures. Each is loaded into shared state and decoded from there, so the load must come before
// DecodePicture.
int main(int ArgCount, char** Args) {
  const TOptions Options = ParseOptions(ArgCount, Args);
  RefuseOtherPictures(Options.Pictures, Options.HighQuality);
  std::vector<std::string> Paths;
  // Paths runs parallel to Options.Pictures: under the same index, the full path opens the file
  // and the name as typed appears in reports and errors.
  for (const std::string& Picture : Options.Pictures) Paths.push_back(AbsoluteOrQuit(Picture));
  const std::optional<std::string> DumpPath = AbsoluteIfGiven(Options.DumpRaster);
  const std::optional<std::string> UnwrappedPath = AbsoluteIfGiven(Options.Unwrapped);
  const std::optional<std::string> OverlayPath = AbsoluteIfGiven(Options.Overlay);
  // This is all that --output-dir does: WAV files go to the current folder, so moving there places
  // them. The folder is not created; a missing one ends the run with status 1.
  if (Options.OutputDir && ::chdir(Options.OutputDir->c_str()) != 0) {
    std::perror((std::string(ProgramName) + ": " + *Options.OutputDir).c_str());
    return 1;
  }

  // Made once, before the first load and outside the loop, since each picture works on the state
  // the one before left.
  CreateRunState();
  TNoProgress Silent;
  TTerminalProgress Bar;
  const bool ShowBar = Options.Verbose && ::isatty(2);
  // The cast gives both branches the type TProgress, as the two sibling classes have no common
  // type for the conditional.
  TProgress& Progress = ShowBar ? static_cast<TProgress&>(Bar) : Silent;
  for (std::size_t At = 0; At < Paths.size(); ++At) {
    try {
      if (Options.HighQuality)
        LoadSourcePictureOrJpeg(Paths[At]);
      else
        LoadSourcePicture(Paths[At]);
      // With --dump-raster nothing is decoded, so no WAV file, report, unwrapped picture or
      // overlay is written.
      if (!DumpPath)
        DecodePicture(Options, Options.Pictures[At], Progress,
                      InspectorFor(Options, Options.Pictures[At], UnwrappedPath, Bar), OverlayPath);
    } catch (const std::exception& Error) {
      Bar.Abandon();
      // The first failure ends the batch; WAV files already written for earlier pictures stay.
      return ReportFailure(ProgramName, Options.Pictures[At], Error);
    }
  }
  if (DumpPath) {
    try {
      // Saved once, after the loop: with several pictures the raster is as the last load left it.
      SaveBitmapFile(SourceBitmap, *DumpPath);
    } catch (const std::exception& Error) {
      return ReportFailure(ProgramName, *Options.DumpRaster, Error);
    }
  }
  return 0;
}
