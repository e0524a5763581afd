// The reader's fast inflate against zlib alone: the same picture bytes for
// every accepted file and the same message for every refused one, and a
// second reading with zlib exactly where the fast inflate cannot vouch for
// zlib's reading.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "PngFixtures.h"
#include "picture/PngReader.h"
#include "platform/Exceptions.h"

namespace {

// A memory source that counts how often the reader goes back to its start.
class TCountingSource final : public TPngSource {
 public:
  explicit TCountingSource(const TBytes& File) : FBytes(File) {}
  std::span<const std::uint8_t> Peek() override { return FBytes.Peek(); }
  void Consume(std::size_t Bytes) override { FBytes.Consume(Bytes); }
  std::uint64_t Remaining() const override { return FBytes.Remaining(); }
  bool CanRewind() const override { return true; }
  void Rewind() override {
    ++Rewinds;
    FBytes.Rewind();
  }
  int Rewinds = 0;

 private:
  TMemorySource FBytes;
};

struct TOutcome {
  std::string Message;  // empty for a picture drawn
  TBytes Raster;
  int Rewinds = 0;
  bool operator==(const TOutcome& Other) const { return Message == Other.Message && Raster == Other.Raster; }
};

TOutcome Read(const TBytes& File, TInflatePath Path) {
  TOutcome Outcome;
  TCountingSource Source(File);
  try {
    const auto Picture = ReadPngPicture(Source, Path);
    TBitmap24 Raster;
    Raster.SetWidth(static_cast<std::int32_t>(Picture->Header.Width));
    Raster.SetHeight(static_cast<std::int32_t>(Picture->Header.Height));
    DrawPicture(*Picture, Raster);
    for (std::int32_t Row = 0; Row < Raster.Height(); ++Row)
      Outcome.Raster.insert(Outcome.Raster.end(), Raster.ScanLine(Row), Raster.ScanLine(Row) + 3 * Raster.Width());
  } catch (const EKorvaneError& Error) {
    Outcome.Message = Error.what();
  }
  Outcome.Rewinds = Source.Rewinds;
  return Outcome;
}

// The rows of a 40 x 30 truecolour picture, each with filter byte 0.
TBytes ImageRows() {
  const TPngImage Image = PatternImage(40, 30, 8, 2);
  TBytes Rows;
  for (std::size_t Row = 0; Row < 30; ++Row) {
    Rows.push_back(0);
    Rows.insert(Rows.end(), Image.Pixels.begin() + Row * 120, Image.Pixels.begin() + (Row + 1) * 120);
  }
  return Rows;
}

TBytes Compressed(const TBytes& Raw, int WindowBits) { return DeflatedWith(Raw, 9, WindowBits, Z_DEFAULT_STRATEGY); }

TBytes PictureWithStream(const std::vector<TBytes>& Pieces) {
  std::vector<TBytes> Chunks = {Chunk("IHDR", IhdrData(40, 30, 8, 2))};
  for (const TBytes& Piece : Pieces) Chunks.push_back(Chunk("IDAT", Piece));
  Chunks.push_back(Chunk("IEND", {}));
  return PngFile(Chunks);
}

TBytes Cut(const TBytes& Bytes, std::size_t From, std::size_t To) {
  return TBytes(Bytes.begin() + From, Bytes.begin() + std::min(To, Bytes.size()));
}

}  // namespace

TEST(FastInflate, EveryRefusedFileGivesZlibsMessage) {
  for (const TBadPng& Case : RefusalCases()) {
    const TOutcome Fast = Read(Case.File, TInflatePath::Fast);
    EXPECT_EQ(Fast, Read(Case.File, TInflatePath::Zlib)) << Case.Name;
    EXPECT_EQ(Fast.Message, Case.Message) << Case.Name;
  }
}

// In whole chunks without a second reading, so the fast inflate itself gave
// these bytes. In small pieces the stream's check value comes after the
// image is complete, where only zlib can say whether its reading would have
// stopped on what the fast inflate still holds unread: those are read again.
TEST(FastInflate, EveryAcceptedFileInAnyPiecesGivesZlibsBytes) {
  for (const TNamedPng& Sample : AcceptedSamples())
    for (const std::size_t Piece : {std::size_t(1), std::size_t(7), std::size_t(1) << 20}) {
      const TBytes File = WithImageDataSplit(Sample.File, Piece);
      const TOutcome Fast = Read(File, TInflatePath::Fast);
      EXPECT_EQ(Fast, Read(File, TInflatePath::Zlib)) << Sample.Name << " in pieces of " << Piece;
      EXPECT_EQ(Fast.Message, "") << Sample.Name;
      if (Piece > Sample.File.size()) {
        EXPECT_EQ(Fast.Rewinds, 0) << Sample.Name;
      }
    }
}

// Streams that the fast inflate leaves to zlib, read again from the start:
// each still gives exactly zlib's outcome.
TEST(FastInflate, StreamsItCannotVouchForAreReadAgainWithZlib) {
  const TBytes Rows = ImageRows();
  const TBytes Whole = Compressed(Rows, 15);
  TBytes BadCheck = Whole;
  BadCheck.at(BadCheck.size() - 1) ^= 1;
  TBytes Dictionary = Whole;
  Dictionary[1] = 0xbb;  // 0x78bb: a preset dictionary asked for, header check valid
  struct TCase {
    const char* Name;
    TBytes File;
  };
  const TCase Cases[] = {
      {"a 512-byte window", PictureWithStream({Compressed(Rows, 9)})},
      {"a preset dictionary", PictureWithStream({Dictionary})},
      {"a wrong check value", PictureWithStream({BadCheck})},
      {"the check value in the next chunk", PictureWithStream({Cut(Whole, 0, Whole.size() - 4), Cut(Whole, Whole.size() - 4, Whole.size())})},
      {"the check value missing", PictureWithStream({Cut(Whole, 0, Whole.size() - 4)})},
      {"the stream cut short", PictureWithStream({Cut(Whole, 0, Whole.size() / 2)})},
      {"garbage after the image", PictureWithStream({Concat({Cut(Whole, 0, Whole.size() - 4), {0xff, 0xff, 0xff, 0xff, 0xff}})})},
  };
  for (const TCase& Case : Cases) {
    const TOutcome Fast = Read(Case.File, TInflatePath::Fast);
    EXPECT_EQ(Fast, Read(Case.File, TInflatePath::Zlib)) << Case.Name;
    EXPECT_EQ(Fast.Rewinds, 1) << Case.Name;
  }
}

// Pictures large enough that a thread of their own stores the rows while the
// stream is inflated (where the machine has four processors or more): zlib's
// outcome whatever the pieces the data comes in, whole, cut short halfway
// or with a byte of the stream changed halfway.
TEST(FastInflate, LargePicturesGiveZlibsOutcomeWhileAnotherThreadStoresTheRows) {
  struct TLarge {
    const char* Name;
    std::uint32_t Width, Height;
    std::uint8_t BitDepth, ColourType;
  };
  const TLarge Pictures[] = {
      {"truecolour", 1400, 1100, 8, 2}, {"grey", 2100, 2100, 8, 0},
      {"palette", 2100, 2100, 8, 3},    {"truecolour 16-bit", 800, 1000, 16, 2}};
  for (const TLarge& Picture : Pictures) {
    const TBytes Whole = EncodePng(PatternImage(Picture.Width, Picture.Height, Picture.BitDepth, Picture.ColourType));
    std::vector<TFileChunk> Changed = ChunksOf(Whole);
    for (TFileChunk& Each : Changed)
      if (Each.Type == "IDAT") Each.Data.at(Each.Data.size() / 2) ^= 0x10;
    const std::pair<const char*, TBytes> Files[] = {
        {"whole", Whole},
        {"in pieces of 4099 bytes", WithImageDataSplit(Whole, 4099)},
        {"cut short halfway", Cut(Whole, 0, Whole.size() / 2)},
        {"a byte of the stream changed", Reassemble(Changed)}};
    for (const auto& [How, File] : Files) {
      const TOutcome Fast = Read(File, TInflatePath::Fast);
      EXPECT_EQ(Fast, Read(File, TInflatePath::Zlib)) << Picture.Name << ", " << How;
    }
    EXPECT_EQ(Read(Whole, TInflatePath::Fast).Rewinds, 0) << Picture.Name;
  }
}

// Each row as the reader stores it, for a caller that reads them while the
// rest loads.
class TRecordedRows final : public TRasterRowWatch {
 public:
  void Restart() override {
    ++Restarts;
    Rows.clear();
  }
  void Stored(std::int32_t Row, const std::uint8_t* Pixels, std::int32_t Width) override {
    Numbers.push_back(Row);
    Rows.insert(Rows.end(), Pixels, Pixels + 3 * std::size_t(Width));
  }
  int Restarts = 0;
  std::vector<std::int32_t> Numbers;  // every row told, restarts or not
  TBytes Rows;                        // the bytes told since the last restart
};

// The rows told since the last reading began are the picture's, each once
// in order, where it is stored straight into its raster (on the follower's
// thread for the large one, where the machine has four processors or more);
// a picture composed over the raster tells none.
TEST(FastInflate, TellsAWatchTheRowsOfTheReadingThatStands) {
  const TBytes Rows = ImageRows();
  const TBytes Whole = Compressed(Rows, 15);
  struct TCase {
    const char* Name;
    TBytes File;
    int Readings;
    bool Told;
  };
  const TCase Cases[] = {
      {"truecolour", PictureWithStream({Whole}), 1, true},
      {"read again with zlib", PictureWithStream({Cut(Whole, 0, Whole.size() - 4), Cut(Whole, Whole.size() - 4, Whole.size())}), 2, true},
      {"large truecolour", EncodePng(PatternImage(1400, 1100, 8, 2)), 1, true},
      {"with alpha", EncodePng(PatternImage(40, 30, 8, 6)), 1, false},
  };
  for (const TCase& Case : Cases) {
    TRecordedRows Watch;
    TCountingSource Source(Case.File);
    const auto Picture = ReadPngPicture(Source, TInflatePath::Fast, &Watch);
    EXPECT_EQ(Watch.Restarts, Case.Readings) << Case.Name;
    if (!Case.Told) {
      EXPECT_TRUE(Watch.Numbers.empty()) << Case.Name;
      continue;
    }
    const TOutcome Drawn = Read(Case.File, TInflatePath::Zlib);
    EXPECT_TRUE(Watch.Rows == Drawn.Raster) << Case.Name;
    const std::int32_t Height = static_cast<std::int32_t>(Picture->Header.Height);
    for (std::int32_t Row = 0; Row < Height; ++Row)
      ASSERT_EQ(Watch.Numbers.at(Watch.Numbers.size() - std::size_t(Height) + std::size_t(Row)), Row) << Case.Name;
  }
}
