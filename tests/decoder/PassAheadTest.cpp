// The decoder pass begun while the picture arrives gives what the pass run
// after the load gives, bytes, report and bar alike, however the rows arrive
// and wherever its guess at the centre is wrong; where it cannot vouch for
// that, it says so before any effect, and the pass run after the load gives
// its own result or message.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "decoder/PassAhead.h"
#include "encoder/Degradation.h"
#include "encoder/PictureImage.h"
#include "encoder/SpiralDrawing.h"
#include "picture/PictureLoading.h"
#include "picture/PngWriter.h"
#include "platform/Exceptions.h"
#include "platform/RowTable.h"
#include "PngFixtures.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr std::int32_t SampleRate = 22050;
constexpr std::size_t SampleCount = 441000;

// Records the calls in order, e.g. "max 11025, step x 11025".
class TRecordedProgress final : public TProgress {
 public:
  void SetMax(int Max) override { Flush(), Calls.push_back("max " + std::to_string(Max)); }
  void StepIt() override { ++Steps; }
  void SetPosition(int Position) override { Flush(), Calls.push_back("position " + std::to_string(Position)); }
  std::vector<std::string> Log() {
    Flush();
    return Calls;
  }

 private:
  void Flush() {
    if (Steps) Calls.push_back("step x " + std::to_string(Steps));
    Steps = 0;
  }
  std::vector<std::string> Calls;
  int Steps = 0;
};

std::vector<std::uint8_t> Tone() {
  std::vector<std::uint8_t> Samples(SampleCount);
  for (std::size_t At = 0; At < SampleCount; ++At) Samples[At] = static_cast<std::uint8_t>(70 + (At * 7 / 50) % 120);
  return Samples;
}

struct TPicture {
  TBitmap24 Bitmap;
  TRowTable Rows;
  TRasterView View() {
    Rows.Rebuild(Bitmap);
    return Rows.View(Bitmap);
  }
};

// What a pass gave: its report or its message, its bar, its samples.
struct TOutcome {
  std::optional<TDecodeReport> Report;
  std::string Message;
  std::vector<std::string> Bar;
  std::vector<std::uint8_t> Samples = std::vector<std::uint8_t>(SampleCount, 99);
};

void ExpectSame(const TOutcome& Ahead, const TOutcome& After) {
  EXPECT_EQ(Ahead.Message, After.Message);
  ASSERT_EQ(Ahead.Report.has_value(), After.Report.has_value());
  if (Ahead.Report) {
    EXPECT_EQ(Ahead.Report->Centre.Row, After.Report->Centre.Row);
    EXPECT_EQ(Ahead.Report->Centre.Column, After.Report->Centre.Column);
    EXPECT_EQ(Ahead.Report->TracksFound, After.Report->TracksFound);
    EXPECT_EQ(Ahead.Report->TrackColumns, After.Report->TrackColumns);
  }
  EXPECT_EQ(Ahead.Bar, After.Bar);
  EXPECT_EQ(Ahead.Samples, After.Samples);
}

TOutcome PassAfterTheLoad(const TRasterView& Source) {
  TOutcome Outcome;
  TRecordedProgress Progress;
  try {
    Outcome.Report = DecodeSamples(Source, SampleRate, Progress, Outcome.Samples);
  } catch (const EKorvaneError& Error) {
    Outcome.Message = Error.what();
  }
  Outcome.Bar = Progress.Log();
  return Outcome;
}

// Finish's outcome; none where it left the pass to the caller.
std::optional<TOutcome> Finished(TPassAhead& Ahead, const TRasterView& Source) {
  TOutcome Outcome;
  TRecordedProgress Progress;
  try {
    const std::optional<TDecodeReport> Report = Ahead.Finish(Source, Progress, Outcome.Samples);
    if (!Report) {
      EXPECT_EQ(Progress.Log(), std::vector<std::string>{}) << "a pass left to the caller has no effect";
      EXPECT_EQ(Outcome.Samples, std::vector<std::uint8_t>(SampleCount, 99));
      return std::nullopt;
    }
    Outcome.Report = Report;
  } catch (const EKorvaneError& Error) {
    Outcome.Message = Error.what();
  }
  Outcome.Bar = Progress.Log();
  return Outcome;
}

// The rows of Source told to a pass ahead as a filler tells them, Step rows
// at a time, each step once the thread has done what it can with the rows
// before.
std::optional<TOutcome> PassAheadOf(const TRasterView& Source, std::int32_t Step) {
  TPassAhead Ahead(SampleRate);
  Ahead.Begin(Source);
  for (std::int32_t Rows = 0; Rows < Source.Height; Rows = std::min(Source.Height, Rows + Step)) {
    Ahead.Arrived(Rows);
    Ahead.WaitUntilIdle();
  }
  Ahead.Arrived(Source.Height);
  return Finished(Ahead, Source);
}

struct TPictureCase {
  const char* Name;
  TSpiralLayout Layout;
  double Grain;
  std::vector<std::pair<std::int32_t, std::int32_t>> DarkPixels;  // besides the disc
  bool Silent = false;  // the turns drawn too dark for a band to be found
};

class PassAhead : public testing::TestWithParam<TPictureCase> {};

TEST_P(PassAhead, GivesThePassAfterTheLoadHoweverTheRowsArrive) {
  const TPictureCase& Case = GetParam();
  TPicture Picture;
  DrawSpiral(Case.Silent ? std::vector<std::uint8_t>(SampleCount, 0) : Tone(), SampleRate, Case.Layout, Picture.Bitmap);
  if (Case.Grain > 0) Degrade(TDegradation{0, Case.Grain, 7}, Picture.Bitmap);
  for (const auto& [Row, Column] : Case.DarkPixels) Picture.Bitmap.ScanLine(Row)[3 * Column + 2] = 0;
  const TRasterView Source = Picture.View();
  const TOutcome After = PassAfterTheLoad(Source);
  // All at once, as from a load that was over before the thread came to
  // them, and a few rows at a time, as from a slow one.
  for (const std::int32_t Step : {Source.Height, 7, 97}) {
    const std::optional<TOutcome> Ahead = PassAheadOf(Source, Step);
    ASSERT_TRUE(Ahead) << "rows " << Step << " at a time";
    ExpectSame(*Ahead, After);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PassAhead,
    testing::Values(TPictureCase{"Clean", {}, 0, {}},
                    TPictureCase{"Grainy", {}, 3, {}},
                    // Dark pixels long after the disc, and on the window's last
                    // row: the centre guessed before them is wrong.
                    TPictureCase{"DarkPixelAfterTheDisc", {}, 0, {{1400, 700}}},
                    TPictureCase{"DarkPixelOnTheWindowsLastRow", {}, 0, {{1500, 1500}}},
                    TPictureCase{"CentreOffTheMiddle", {2100, 2200, 1240, 1010, 5}, 0, {}},
                    TPictureCase{"NoTrack", {}, 0, {}, true}),
    [](const testing::TestParamInfo<TPictureCase>& Info) { return Info.param.Name; });

TEST(PassAheadFallback, LeavesThePassToTheCallerWhereItCannotVouchForIt) {
  TPicture Picture, Copy;
  DrawSpiral(Tone(), SampleRate, TSpiralLayout{}, Picture.Bitmap);
  DrawSpiral(Tone(), SampleRate, TSpiralLayout{}, Copy.Bitmap);
  const TRasterView Source = Picture.View();
  {
    SCOPED_TRACE("another raster than the one watched");
    TPassAhead Ahead(SampleRate);
    Ahead.Begin(Source);
    Ahead.Arrived(Source.Height);
    EXPECT_FALSE(Finished(Ahead, Copy.View()));
  }
  {
    SCOPED_TRACE("a row that has not arrived");
    TPassAhead Ahead(SampleRate);
    Ahead.Begin(Source);
    Ahead.Arrived(Source.Height - 1);
    EXPECT_FALSE(Finished(Ahead, Source));
  }
  {
    SCOPED_TRACE("a raster forgotten");
    TPassAhead Ahead(SampleRate);
    Ahead.Begin(Source);
    Ahead.Arrived(Source.Height);
    Ahead.Forget();
    EXPECT_FALSE(Finished(Ahead, Source));
  }
  {
    SCOPED_TRACE("no raster at all");
    TPassAhead Ahead(SampleRate);
    EXPECT_FALSE(Finished(Ahead, Source));
  }
}

// Without a dark pixel there is no centre to guess: the pass after the load
// fails as it always did, the bar's maximum set and nothing else.
TEST(PassAheadFallback, APictureWithoutADarkPixelIsLeftToThePassAfterTheLoad) {
  TPicture Picture;
  Picture.Bitmap.SetWidth(2048);
  Picture.Bitmap.SetHeight(2048);
  const TRasterView Source = Picture.View();
  EXPECT_FALSE(PassAheadOf(Source, 64));
  const TOutcome After = PassAfterTheLoad(Source);
  EXPECT_EQ(After.Message, "Invalid floating point operation");
  EXPECT_EQ(After.Bar, std::vector<std::string>{"max 11025"});
}

// The rows of a real file as the reader stores them: straight into the
// raster it hands over, also when its fast inflate gives up half-way and the
// file is read again; a picture drawn from the reader's own rows, or a load
// that fails, leaves the pass to the caller.
struct TFileCase {
  const char* Name;
  TBytes (*File)(const TPngImage& Image);
  bool Ahead;  // the pass ahead gives the result
};

void WriteBytes(const std::string& Name, const TBytes& Bytes) {
  std::ofstream(Name, std::ios::binary).write(reinterpret_cast<const char*>(Bytes.data()),
                                             static_cast<std::streamsize>(Bytes.size()));
}

TBytes Written(const TPngImage& Image) { return EncodePng(Image); }

TBytes Interlaced(const TPngImage& Image) {
  TPngImage Interlaced = Image;
  Interlaced.Interlaced = true;
  return EncodePng(Interlaced);
}

// A zlib stream that goes on after the image: the fast inflate gives up
// once the rows are complete, and the reader reads the file again with zlib,
// which stops there.
TBytes LongerStream(const TPngImage& Image) {
  TBytes Raw;
  const std::size_t RowBytes = 3 * std::size_t(Image.Width);
  for (std::uint32_t Row = 0; Row < Image.Height; ++Row) {
    Raw.push_back(0);
    Raw.insert(Raw.end(), Image.Pixels.begin() + std::ptrdiff_t(Row * RowBytes),
               Image.Pixels.begin() + std::ptrdiff_t((Row + 1) * RowBytes));
  }
  Raw.resize(Raw.size() + 5000, 7);
  return PngFile({Chunk("IHDR", IhdrData(Image.Width, Image.Height, 8, 2)), Chunk("IDAT", Deflated(Raw)),
                  Chunk("IEND", {})});
}

// The last of the image data cut off: a load that fails after most rows.
TBytes CutShort(const TPngImage& Image) {
  std::vector<TFileChunk> Chunks = ChunksOf(EncodePng(Image));
  for (TFileChunk& Each : Chunks)
    if (Each.Type == "IDAT") Each.Data.resize(Each.Data.size() - 100);
  return Reassemble(Chunks);
}

class PassAheadOfAFile : public testing::TestWithParam<TFileCase> {};

TEST_P(PassAheadOfAFile, FollowsTheRowsTheReaderStores) {
  TTempFolder Folder;
  TPicture Drawn;
  DrawSpiral(Tone(), SampleRate, TSpiralLayout{}, Drawn.Bitmap);
  const std::string Name = (Folder.Path() / "spiral.png").string();
  const TBytes File = GetParam().File(TruecolourImage(Drawn.Bitmap));
  WriteBytes(Name, File);

  TPicture Loaded;
  TPassAhead Ahead(SampleRate);
  std::string LoadMessage;
  try {
    TPngObject Reader;
    Reader.LoadFromFile(Name, &Ahead);
    SizeAndDraw(Reader, Loaded.Bitmap);
  } catch (const EKorvaneError& Error) {
    LoadMessage = Error.what();
  }
  const TRasterView Source = Loaded.View();
  const std::optional<TOutcome> FromAhead = Finished(Ahead, Source);
  EXPECT_EQ(FromAhead.has_value(), GetParam().Ahead);
  if (FromAhead) ExpectSame(*FromAhead, PassAfterTheLoad(Drawn.View()));
  if (!LoadMessage.empty()) {
    EXPECT_EQ(Source.Height, 0) << LoadMessage;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, PassAheadOfAFile,
                         testing::Values(TFileCase{"Whole", Written, true},
                                         TFileCase{"ReadAgainWithZlib", LongerStream, true},
                                         TFileCase{"Interlaced", Interlaced, false},
                                         TFileCase{"CutShort", CutShort, false}),
                         [](const testing::TestParamInfo<TFileCase>& Info) { return Info.param.Name; });

}  // namespace
