// korvane-encode: draws a sound as a spiral picture that korvane-decode and
// the window read back.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "cli/CommandLine.h"
#include "encoder/Degradation.h"
#include "encoder/PictureImage.h"
#include "encoder/SoundInput.h"
#include "decoder/SpiralDecoder.h"
#include "encoder/SpiralDrawing.h"
#include "platform/Exceptions.h"
#include "platform/RowTable.h"
#include "sound/WaveReader.h"

namespace {

constexpr const char* ProgramName = "korvane-encode";

// The help text spells out "default nearest" and "default continuous" by hand, so a changed
// DefaultDrawing stops the build here until the wording is changed with it.
static_assert(DefaultDrawing.Kind == TDrawingKind::Nearest && DefaultDrawing.Turns == TTurns::Continuous,
              "the help names the default drawing");

// Only the two drawing defaults are tied to the code, by the assertion above. The other figures
// are typed in: a change to the largest sigmas in ParseOptions, or to the limits CheckLayout
// applies, needs the same change here.
constexpr const char* Usage =
    "Usage: korvane-encode [OPTION]... SOUND.wav PICTURE.png\n"
    "Draw a 22,050 Hz 8-bit mono PCM sound as a spiral picture: 40 turns of half\n"
    "a second each from the outside in, around a dark disc. A shorter sound is\n"
    "padded with silence and a longer one cut to 20 seconds. Sample values above\n"
    "235 are drawn as 235, the loudest a picture holds. A turn whose samples\n"
    "average below about 50 draws a band too dark to be found: the decoder skips\n"
    "it and reads the turns after it half a second early. The picture is read\n"
    "back once drawn, and a warning says when not every turn is found.\n"
    "\n"
    "  --size WxH         picture width and height (default 2048x2048); at least\n"
    "                     960 pixels must lie beyond the centre on every side\n"
    "  --centre ROW,COL   disc centre (default 1024,1024); row and column from\n"
    "                     960 to 1300\n"
    "  --track-width N    width of each band in decoded columns, 3 to 7 (default\n"
    "                     5, the only one the decoder finds at its exact column;\n"
    "                     the exact decode reads only 4 to 6 reliably)\n"
    "  --drawing NAME     how the samples become pixels (default nearest):\n"
    "                     rays     each band pixel painted where the decoder reads\n"
    "                              it, a later sample over an earlier one\n"
    "                     nearest  each pixel shows the sample whose ray passes\n"
    "                              nearest its centre\n"
    "                     strokes  each sample an anti-aliased stroke of the\n"
    "                              track's middle line (drawn by cairo)\n"
    "  --turns KIND       where each turn's band lies (default continuous):\n"
    "                     whole       on the whole column nearest the turn's place,\n"
    "                                 stepping at the start ray\n"
    "                     continuous  at its exact place, one continuous spiral\n"
    "  --blur SIGMA       blur the picture with a Gaussian of SIGMA pixels, 0 to 10\n"
    "                     (default 0), as a soft scan would\n"
    "  --noise SIGMA      add normal grain of SIGMA grey levels to every pixel,\n"
    "                     clipped to 0..255, 0 to 128 (default 0), after the\n"
    "                     blur; --grain SIGMA is another name for it\n"
    "  --seed N           the grain's seed, a whole number (default 1): the same\n"
    "                     seed gives the same picture\n"
    "  --help             show this help and exit\n"
    "  --version          show the version and exit\n"
    "\n"
    "Exit status: 0 when the picture was written, 1 when the sound could not be\n"
    "read or the picture not written, 2 for a wrong command line.\n";

// Starts out holding the defaults; each option overwrites its own field, so the last one wins when
// an option is repeated. The two file names are filled in only after the layout has passed its
// check.
struct TOptions {
  TSpiralLayout Layout;
  TDrawingStyle Style = DefaultDrawing;
  TDegradation Damage;
  std::string Sound;
  std::string Picture;
};

// The whole text must be the number: from_chars stops at the first character it cannot use, so
// "12px" yields 12 but leaves End short of the text's end and is refused. Empty text, a leading
// space or plus sign and a value beyond 32 bits are refused too. A minus sign is accepted, so
// ranges are left to CheckLayout.
std::optional<std::int32_t> NumberOf(std::string_view Text) {
  std::int32_t Value = 0;
  const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
  if (Error != std::errc() || End != Text.data() + Text.size()) return std::nullopt;
  return Value;
}

// A sigma from 0 to Largest, a usage error otherwise.
double SigmaOf(const std::string& Option, const std::string& Text, double Largest) {
  double Value = 0;
  const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
  // The range is tested as "not within" because from_chars accepts "nan", which fails every
  // comparison: written as below 0 or above Largest, the test would let it through. The cast makes
  // the message say 10 rather than 10.000000.
  if (Error != std::errc() || End != Text.data() + Text.size() || !(Value >= 0 && Value <= Largest))
    UsageError(ProgramName, "option '" + Option + "' needs a number from 0 to " +
                                std::to_string(static_cast<int>(Largest)) + ", not '" + Text + "'");
  return Value;
}

std::uint64_t SeedOf(const std::string& Text) {
  std::uint64_t Value = 0;
  const auto [End, Error] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
  // For an unsigned type from_chars takes no minus sign, so "-1" is refused instead of wrapping
  // round to a huge seed; a number beyond 64 bits comes back as an error.
  if (Error != std::errc() || End != Text.data() + Text.size())
    UsageError(ProgramName, "option '--seed' needs a whole number, not '" + Text + "'");
  return Value;
}

// Ties the word typed on the command line to its enumerator. The tables below serve both the
// lookup and the error's list of choices, so a new kind needs a row there and its line in Usage.
template <class TChoice>
struct TNamed {
  const char* Name;
  TChoice Value;
};

constexpr TNamed<TDrawingKind> DrawingNames[] = {
    {"rays", TDrawingKind::Rays}, {"nearest", TDrawingKind::Nearest}, {"strokes", TDrawingKind::Strokes}};
constexpr TNamed<TTurns> TurnsNames[] = {{"whole", TTurns::Whole}, {"continuous", TTurns::Continuous}};

// One of Names, a usage error listing them otherwise.
template <class TChoice, std::size_t Count>
TChoice ChoiceOf(const std::string& Option, const std::string& Text,
                 const TNamed<TChoice> (&Names)[Count]) {
  // Grows as the search goes on, so it is complete just when no name has matched, the one case
  // that uses it. For the drawings it ends as "rays or nearest or strokes".
  std::string Listed;
  for (const TNamed<TChoice>& Named : Names) {
    if (Text == Named.Name) return Named.Value;
    Listed += (Listed.empty() ? "" : " or ") + std::string(Named.Name);
  }
  // Nothing is returned after this call: the function relies on UsageError ending the program, as
  // PairOf does before it reads its two numbers.
  UsageError(ProgramName, "option '" + Option + "' needs " + Listed + ", not '" + Text + "'");
}

// "AxB" or "A,B" into two numbers, a usage error otherwise.
std::pair<std::int32_t, std::int32_t> PairOf(const std::string& Option, const std::string& Text,
                                             char Separator, const char* Form) {
  // For "2048x1024" At is 4, which gives 2048 and 1024. A second separator stays in the second
  // part, so "1x2x3" fails on "2x3".
  const std::size_t At = Text.find(Separator);
  const auto First = NumberOf(std::string_view(Text).substr(0, At));
  // Without the test for npos, At + 1 would wrap to 0 and the whole text would be read a second
  // time, so that "2048" alone would pass as 2048 by 2048.
  const auto Second =
      At == std::string::npos ? std::nullopt : NumberOf(std::string_view(Text).substr(At + 1));
  if (!First || !Second)
    UsageError(ProgramName, "option '" + Option + "' needs " + Form + ", not '" + Text + "'");
  return {*First, *Second};
}

// Returns only for a layout without fault. The other cases have no break and rely on UsageError
// not returning. Their limits are printed from the constants, so these messages follow a changed
// limit by themselves.
void CheckLayoutOrQuit(const TSpiralLayout& Layout) {
  switch (CheckLayout(Layout)) {
    case TLayoutFault::None: return;
    case TLayoutFault::CentreRange:
      UsageError(ProgramName, "the centre's row and column must each be " +
                                  std::to_string(CentreLowest) + " to " +
                                  std::to_string(CentreHighest));
    case TLayoutFault::PictureTooSmall:
      UsageError(ProgramName, "the picture must reach " + std::to_string(CentreMargin) +
                                  " pixels beyond the centre on every side");
    case TLayoutFault::PictureTooLarge:
      UsageError(ProgramName, "the picture's sides must be at most " + std::to_string(LargestSide));
    case TLayoutFault::TrackWidth:
      UsageError(ProgramName, "the track width must be " + std::to_string(NarrowestTrack) +
                                  " to " + std::to_string(WidestTrack));
  }
}

TOptions ParseOptions(int ArgCount, char** Args) {
  TOptions Options;
  std::vector<std::string> Files;
  // The loop moves on by one argument, so an option's value would be taken for a file name on the
  // next round unless OptionValue steps At past it.
  for (int At = 1; At < ArgCount; ++At) {
    const std::string Arg = Args[At];
    AnswerHelpOrVersion(Arg, ProgramName, Usage);
    // An empty argument and a lone dash count as file names. Anything else that begins with a dash
    // must be a known option, so a file called "-a.wav" has to be given as "./-a.wav".
    if (Arg.empty() || Arg[0] != '-' || Arg == "-") {
      Files.push_back(Arg);
    } else if (Arg == "--size") {
      // Width comes first here, the horizontal measure, while --centre below gives the row first,
      // the vertical one.
      std::tie(Options.Layout.Width, Options.Layout.Height) =
          PairOf(Arg, OptionValue(ProgramName, ArgCount, Args, At), 'x', "WxH");
    } else if (Arg == "--centre") {
      std::tie(Options.Layout.CentreRow, Options.Layout.CentreColumn) =
          PairOf(Arg, OptionValue(ProgramName, ArgCount, Args, At), ',', "ROW,COL");
    } else if (Arg == "--track-width") {
      const std::string Text = OptionValue(ProgramName, ArgCount, Args, At);
      const auto Width = NumberOf(Text);
      if (!Width) UsageError(ProgramName, "option '--track-width' needs a number, not '" + Text + "'");
      Options.Layout.TrackWidth = *Width;
    } else if (Arg == "--drawing") {
      Options.Style.Kind = ChoiceOf(Arg, OptionValue(ProgramName, ArgCount, Args, At), DrawingNames);
    } else if (Arg == "--turns") {
      Options.Style.Turns = ChoiceOf(Arg, OptionValue(ProgramName, ArgCount, Args, At), TurnsNames);
    } else if (Arg == "--blur") {
      Options.Damage.BlurSigma = SigmaOf(Arg, OptionValue(ProgramName, ArgCount, Args, At), 10);
    } else if (Arg == "--noise" || Arg == "--grain") {
      Options.Damage.NoiseSigma = SigmaOf(Arg, OptionValue(ProgramName, ArgCount, Args, At), 128);
    } else if (Arg == "--seed") {
      Options.Damage.Seed = SeedOf(OptionValue(ProgramName, ArgCount, Args, At));
    } else {
      UsageError(ProgramName, "unknown option '" + Arg + "'");
    }
  }
  if (Files.size() != 2) UsageError(ProgramName, "give one sound and one picture");
  // Checked after the loop because the rule about the margin needs both the size and the centre,
  // and the options may come in either order.
  CheckLayoutOrQuit(Options.Layout);
  Options.Sound = Files[0];
  Options.Picture = Files[1];
  return Options;
}

// Reads the drawn picture back as korvane-decode will, so that a picture
// in which the decoder misses turns is not handed out without a word.
void WarnAboutMissedTurns(TBitmap24& Picture, const TSoundFormat& Format,
                          std::size_t SampleCount, const std::string& Name) {
  const TRowTable Rows(Picture);
  // One byte holds one sample, as the sound is 8-bit mono, so the header's data size passed in by
  // main serves as the sample count.
  std::vector<std::uint8_t> Samples(SampleCount);
  TNoProgress Progress;
  // Stays 0 when ENoSoundTrack is thrown, so a picture without a single track gets the same
  // warning as one that lacks a few. Other exceptions pass on to main.
  int Found = 0;
  try {
    Found = DecodeSamples(Rows.View(Picture), Format.SampleRate, Progress, Samples).TracksFound;
  } catch (const ENoSoundTrack&) {
  }
  // This is a warning and no failure: the picture is already written, and main goes on to return
  // 0.
  if (Found < TrackLimit)
    std::cerr << ProgramName << ": " << Name << ": warning: the decoder finds " << Found
              << " of the " << TrackLimit
              << " turns; turns whose samples average below about 50 are too dark to find\n";
}

std::string FormatOf(const TWaveData& Wave) {
  return std::to_string(Wave.SampleRate) + " Hz, " + std::to_string(Wave.BitsPerSample) +
         "-bit, " + std::to_string(Wave.Channels) + " channel(s), format tag " +
         std::to_string(Wave.FormatTag);
}

}  // namespace

int main(int ArgCount, char** Args) {
  const TOptions Options = ParseOptions(ArgCount, Args);
  const TSoundFormat Format = StandardSoundFormat();
  // Made before the sound is read because it bounds three things: how much of the file is read,
  // what the samples are fitted to, and how many are read back for the warning.
  const TWaveHeader Header = MakeWaveHeader(Format);
  TWaveData Wave;
  // There are two try blocks so that a failure is reported under the right file's name: the
  // sound's here, the picture's below. Wave is declared outside because both need it.
  try {
    Wave = ReadWaveFile(Options.Sound, MostSoundFileBytes(Header));
  } catch (const std::exception& Error) {
    return ReportFailure(ProgramName, Options.Sound, Error);
  }
  if (!HasSoundFormat(Wave, Format)) {
    std::cerr << ProgramName << ": " << Options.Sound
              << ": only 22050 Hz, 8-bit, 1 channel PCM sounds can be drawn; this one is "
              << FormatOf(Wave) << "\n";
    return 1;
  }
  try {
    TBitmap24 Picture;
    DrawSpiral(FittedSamples(Wave, Header), Format.SampleRate, Options.Layout, Options.Style,
               Picture);
    // Changes the picture in place, and comes before both the saving and the reading back, so the
    // warning judges the same blurred and grainy pixels that the file holds.
    Degrade(Options.Damage, Picture);
    SavePngFile(TruecolourImage(Picture), Options.Picture);
    WarnAboutMissedTurns(Picture, Format, Header.DataSize, Options.Picture);
  } catch (const std::exception& Error) {
    return ReportFailure(ProgramName, Options.Picture, Error);
  }
  return 0;
}
