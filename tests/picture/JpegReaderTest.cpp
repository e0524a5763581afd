// The JPEG reader on files made by libjpeg-turbo's own compressor: values
// back within the coder's loss, luminance for colour, and the system's own
// messages for every kind of bad file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>
#include <vector>

#include "JpegFixtures.h"
#include "picture/FileExtension.h"
#include "picture/JpegReader.h"
#include "platform/Exceptions.h"

namespace {

// A smooth slope in each channel, so the coder's loss stays small.
TBitmap24 Slopes(int Width, int Height) {
  // The slopes must stay within a byte, as a wrap would put a hard edge into the picture. At 67 x
  // 45 blue runs from 40 to 84, green from 200 down to 134 and red from 60 to 115.
  TBitmap24 Picture;
  Picture.SetWidth(Width);
  Picture.SetHeight(Height);
  for (int Row = 0; Row < Height; ++Row)
    for (int Column = 0; Column < Width; ++Column) {
      std::uint8_t* Pixel = Picture.ScanLine(Row) + 3 * Column;
      Pixel[0] = static_cast<std::uint8_t>(40 + Row);
      Pixel[1] = static_cast<std::uint8_t>(200 - Column);
      Pixel[2] = static_cast<std::uint8_t>(60 + (Row + Column) / 2);
    }
  return Picture;
}

// Returns the worst error over all pixels. Without Luminance the red channel is the reference,
// because that is the one JpegFileOf writes into a grey file.
int LargestDifference(const TBitmap24& Read, const TBitmap24& Expected, bool Luminance) {
  int Largest = 0;
  for (int Row = 0; Row < Expected.Height(); ++Row)
    for (int Column = 0; Column < Expected.Width(); ++Column) {
      const std::uint8_t* Got = Read.ScanLine(Row) + 3 * Column;
      const std::uint8_t* Was = Expected.ScanLine(Row) + 3 * Column;
      EXPECT_TRUE(Got[0] == Got[1] && Got[1] == Got[2]) << "grey in all three channels";
      // The luminance of ITU-R BT.601, which JPEG's YCbCr is made with.
      const double Want = Luminance ? 0.299 * Was[2] + 0.587 * Was[1] + 0.114 * Was[0] : Was[2];
      // Adding 0.5 before the cut to int rounds to the nearest whole step: a distance of 2.6
      // counts as 3, one of 2.4 as 2.
      Largest = std::max(Largest, static_cast<int>(std::abs(Got[2] - Want) + 0.5));
    }
  return Largest;
}

// Reads the bytes and gives the error's text, or "read" when a picture came back. Only EJpegError
// is caught, so an exception of an unrelated type escapes and fails the calling test.
std::string MessageOf(const std::vector<std::uint8_t>& File) {
  TBitmap24 Target;
  try {
    ReadJpegBytes(File, Target);
  } catch (const EJpegError& Error) {
    EXPECT_EQ(Target.Width(), 0) << "the target is untouched";
    return Error.what();
  }
  return "read";
}

TEST(JpegReader, GreyAndColourComeBackAsLuminance) {
  const TBitmap24 Picture = Slopes(67, 45);  // not whole blocks either way
  for (const TJpegColour Colour : {TJpegColour::Grey, TJpegColour::Colour}) {
    TBitmap24 Read;
    ReadJpegBytes(JpegFileOf(Picture, 95, Colour), Read);
    ASSERT_EQ(Read.Width(), 67);
    ASSERT_EQ(Read.Height(), 45);
    EXPECT_LE(LargestDifference(Read, Picture, Colour == TJpegColour::Colour), 3);
  }
}

// SOF0's height and width fields, right after its length and precision.
std::size_t FrameSizeAt(const std::vector<std::uint8_t>& File) {
  // The search starts behind the two-byte start marker, so 0 can only mean that no frame header
  // was found. From the 0xFF, two marker bytes, two length bytes and one precision byte lead to
  // the height, hence At + 5. The loop's bound keeps all four size bytes inside the file.
  for (std::size_t At = 2; At + 9 < File.size(); ++At)
    if (File[At] == 0xFF && File[At + 1] == 0xC0) return At + 5;
  return 0;
}

TEST(JpegReader, BadFilesGiveTheirMessages) {
  const std::vector<std::uint8_t> Good = JpegFileOf(Slopes(64, 64), 90, TJpegColour::Grey);
  const std::string_view NotJpeg = MessageText(TMessage::JpegNotJpeg);
  const std::string_view Broken = MessageText(TMessage::JpegBroken);

  EXPECT_EQ(MessageOf({}), NotJpeg);
  EXPECT_EQ(MessageOf({0x89, 'P', 'N', 'G'}), NotJpeg);
  // The start marker alone is enough to be taken for a JPEG, so the complaint changes from the
  // wrong kind of file to a broken one.
  EXPECT_EQ(MessageOf({0xFF, 0xD8}), Broken);
  EXPECT_EQ(MessageOf({Good.begin(), Good.begin() + Good.size() / 2}), Broken) << "cut short";

  std::vector<std::uint8_t> Forged = Good;
  const std::size_t Size = FrameSizeAt(Forged);
  ASSERT_NE(Size, 0u);
  // Even positions get 0xEA and odd ones 0x60, so height and width both read 0xEA60, which is
  // 60000. The small file cannot hold data for that many pixels.
  for (int Byte = 0; Byte < 4; ++Byte) Forged[Size + Byte] = Byte % 2 ? 0x60 : 0xEA;  // 60000²
  EXPECT_EQ(MessageOf(Forged), MessageText(TMessage::JpegSizeUnbacked));
  for (int Byte = 0; Byte < 4; ++Byte) Forged[Size + Byte] = 0;
  EXPECT_EQ(MessageOf(Forged), Broken) << "no pixels";
}

TEST(JpegReader, EveryTruncationAndFlippedByteGivesAPictureOrAnError) {
  const std::vector<std::uint8_t> Good = JpegFileOf(Slopes(24, 16), 80, TJpegColour::Colour);
  // The longest cut lacks just the final byte, and even that one has to be refused.
  for (std::size_t Length = 0; Length < Good.size(); ++Length) {
    const std::string Outcome = MessageOf({Good.begin(), Good.begin() + Length});
    EXPECT_NE(Outcome, "read") << "cut at " << Length;
  }
  for (std::size_t At = 0; At < Good.size(); ++At) {
    std::vector<std::uint8_t> Flipped = Good;
    // Exclusive-or with a nonzero value changes the byte whatever it was, so no round repeats the
    // good file.
    Flipped[At] ^= 0x5A;
    MessageOf(Flipped);  // any outcome but a crash
  }
}

TEST(JpegReader, ExtensionsInAnyCase) {
  for (const char* Name : {"a.jpg", "b.JPEG", "c.Jpg", "/d.e/f.jpeg"}) EXPECT_TRUE(HasJpegExtension(Name)) << Name;
  // Only the end of the last path part counts: "jpg" has no dot, "a.jpg/b" has the extension on a
  // folder, and "a.jpg.png" ends in another one.
  for (const char* Name : {"a.png", "jpg", "a.jpg/b", "a.jpe", "a.jpg.png"}) EXPECT_FALSE(HasJpegExtension(Name)) << Name;
}

TEST(JpegReader, MissingFileCannotBeOpened) {
  TBitmap24 Target;
  EXPECT_THROW(ReadJpegFile("/nonexistent/picture.jpg", Target), EFOpenError);
}

}  // namespace
