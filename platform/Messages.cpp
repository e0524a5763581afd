/*
 * Looks up the wording and the exception class of a message by its enumerator, and fills in the
 * one argument some wordings take. A single constant table holds both, so text and class cannot
 * drift apart; the lookups by enumerator go through one linear search of it. An enumerator without
 * a row is no error here: its text comes back empty and its class as none. Nothing is changed
 * after compilation, so the functions need no lock and no order of calls. The words for zlib
 * return codes stand apart, in a switch of their own, for the caller to append.
 */
#include "platform/Messages.h"

namespace {

// One row of the table. Text views a string literal, so a row owns nothing and a copied view stays
// valid for the program's whole life.
struct TEntry {
  TMessage Which;
  TErrorClass Class;
  std::string_view Text;
};

// Rows are found by comparing Which, not by position, so they may stand in any order and need not
// follow the enum. A new enumerator needs a row here, since the compiler does not notice one left
// out. Being constexpr, the table is ready even for code that runs while other globals are still
// being initialised.
constexpr TEntry Table[] = {
  {TMessage::CannotOpenFile, TErrorClass::FOpen, "Cannot open file %s"},
  {TMessage::FileIsFolder, TErrorClass::FOpen, "Cannot open file %s: it is a folder"},
  {TMessage::FileNotRegular, TErrorClass::FOpen, "Cannot open file %s: it is not a regular file"},
  {TMessage::CannotCreateFile, TErrorClass::FCreate, "Cannot create file %s"},
  {TMessage::StreamWriteError, TErrorClass::Write, "Stream write error"},
  {TMessage::MemoryStreamExpand, TErrorClass::Stream, "Out of memory while expanding memory stream"},
  {TMessage::OutOfSystemResources, TErrorClass::OutOfResources, "Out of system resources"},
  {TMessage::BitmapTooLarge, TErrorClass::Write, "The raster is too large for a BMP file"},

  {TMessage::InvalidFloatingPointOperation, TErrorClass::InvalidOp, "Invalid floating point operation"},
  {TMessage::NoSoundTrack, TErrorClass::NoSoundTrack, "No sound track found in the picture"},
  {TMessage::NoSpiralDisc, TErrorClass::SpiralGeometry, "No dark disc found to centre the spiral on"},
  {TMessage::NoSpiralBands, TErrorClass::SpiralGeometry, "No spiral of track bands found around the disc"},
  {TMessage::NoSpiralFit, TErrorClass::SpiralGeometry, "The spiral track of the picture could not be measured"},

  {TMessage::UnknownMciError, TErrorClass::MciDevice, "Unknown error code"},
  {TMessage::NoMciDeviceOpen, TErrorClass::MciDevice, "No MCI device open"},

  {TMessage::PngInvalidHeader, TErrorClass::Png,
   "The file being readed is not a valid \"Portable Network Graphics\" image because it "
   "contains an invalid header. This file may be corruped, try obtaining it again."},
  {TMessage::PngUnexpectedEnd, TErrorClass::Png,
   "This \"Portable Network Graphics\" image is invalid because the decoder found an "
   "unexpected end of the file."},
  {TMessage::PngIhdrNotFirst, TErrorClass::Png,
   "This \"Portable Network Graphics\" image is not supported or it might be invalid.\r\n"
   "(IHDR chunk is not the first)"},
  {TMessage::PngCrcError, TErrorClass::Png,
   "This \"Portable Network Graphics\" image is not valid because it contains invalid "
   "pieces of data (crc error)"},
  {TMessage::PngIhdrCorrupted, TErrorClass::Png,
   "The \"Portable Network Graphics\" image could not be loaded because one of its main "
   "piece of data (ihdr) might be corrupted"},
  {TMessage::PngSizeExceeded, TErrorClass::Png,
   "This \"Portable Network Graphics\" image is not supported because either it's width "
   "or height exceeds the maximum size, which is 65535 pixels length."},
  {TMessage::PngUnknownCompression, TErrorClass::Png,
   "This \"Portable Network Graphics\" image is encoded with an unknown compression "
   "scheme which could not be decoded."},
  {TMessage::PngUnknownInterlace, TErrorClass::Png,
   "This \"Portable Network Graphics\" image uses an unknown interlace scheme which could "
   "not be decoded."},
  {TMessage::PngUnknownCritical, TErrorClass::Png,
   "This \"Portable Network Graphics\" image contains an unknown critical part which "
   "could not be decoded."},
  {TMessage::PngInvalidPalette, TErrorClass::Png,
   "The \"Portable Network Graphics\" image contains an invalid palette."},
  {TMessage::PngMissingImageParts, TErrorClass::Png,
   "This \"Portable Network Graphics\" image is invalid because it has missing image "
   "parts."},
  {TMessage::PngInvalidCompressedData, TErrorClass::Png,
   "Could not decompress the image because it contains invalid compressed data.\r\n"
   " Description: "},
  {TMessage::PngNoImageData, TErrorClass::Png, "This \"Portable Network Graphics\" image contains no data."},
  {TMessage::PngDrawOutOfResources, TErrorClass::Png,
   "Some operation could not be performed because the system is out of resources. Close "
   "some windows and try again."},
  {TMessage::PngNoSuchPaletteEntry, TErrorClass::Png, "There is no such palette entry."},

  // Pictures the PNG standard forbids that none of the messages above names.
  {TMessage::PngBadColourTypeDepth, TErrorClass::Png,
   "This \"Portable Network Graphics\" image has a colour type and bit depth that do not "
   "go together."},
  {TMessage::PngMissingPalette, TErrorClass::Png,
   "This \"Portable Network Graphics\" image is indexed but has no palette."},
  {TMessage::PngZeroSize, TErrorClass::Png, "This \"Portable Network Graphics\" image has no pixels."},
  {TMessage::PngStreamEndsEarly, TErrorClass::Png,
   "This \"Portable Network Graphics\" image is invalid because its compressed data ends "
   "before the image is complete."},

  {TMessage::JpegNotJpeg, TErrorClass::Jpeg, "The file is not a JPEG image"},
  {TMessage::JpegBroken, TErrorClass::Jpeg, "The JPEG image is damaged or cut short and could not be read"},
  {TMessage::JpegSizeUnbacked, TErrorClass::Jpeg, "The JPEG image claims a size that its data cannot hold"},

  {TMessage::WaveNotRiff, TErrorClass::WaveFormat, "The file is not a WAV file"},
  {TMessage::WaveNoFormat, TErrorClass::WaveFormat, "The WAV file has no valid format chunk"},
  {TMessage::WaveNoData, TErrorClass::WaveFormat, "The WAV file has no data chunk"},
  {TMessage::WaveTooLarge, TErrorClass::WaveFormat, "The file is larger than a WAV file can be"},

  {TMessage::SoundFileNotFound, TErrorClass::MciDevice, "The sound file %s cannot be found or read"},
  {TMessage::SoundNotWave, TErrorClass::MciDevice, "The sound file %s is not a valid WAV file"},
  {TMessage::SoundFormatUnplayable, TErrorClass::MciDevice, "The sound file %s is in a format that cannot be played"},
  {TMessage::SoundNoDevice, TErrorClass::MciDevice, "No sound output device is available"},
};

// Returns a pointer into the constant table, which callers may keep, or null when no row matches.
// The first match wins, so a second row for the same enumerator would never be reached.
const TEntry* EntryFor(TMessage Which) {
  for (const TEntry& Entry : Table)
    if (Entry.Which == Which) return &Entry;
  return nullptr;
}

}  // namespace

// Gives the raw wording, with any %s still in it; FormatMessage fills that in.
std::string_view MessageText(TMessage Which) {
  const TEntry* Entry = EntryFor(Which);
  return Entry ? Entry->Text : std::string_view();
}

// None is kept apart from every real class: a default TErrorClass would be FOpen, the enumerator
// with value zero, and would pass for a file error.
std::optional<TErrorClass> MessageClass(TMessage Which) {
  const TEntry* Entry = EntryFor(Which);
  if (!Entry) return std::nullopt;
  return Entry->Class;
}

// Works on its own copy, as the table's text is constant. CannotOpenFile with "a.png" finds %s at
// offset 17 and gives "Cannot open file a.png".
std::string FormatMessage(TMessage Which, std::string_view Argument) {
  std::string Text(MessageText(Which));
  // Only the first %s is replaced and the result is not searched again, so a file name that itself
  // contains %s comes through intact. A wording without %s is returned as it is and Argument is
  // ignored.
  if (auto At = Text.find("%s"); At != std::string::npos) Text.replace(At, 2, Argument);
  return Text;
}

// Covers zlib's negative codes, its errors. The number is part of each literal, so the label and
// the text must be changed together.
std::string_view ZlibCodeDescription(int Code) {
  switch (Code) {
    case -6: return "incompatible version (-6)";
    case -5: return "buffer error (-5)";
    case -4: return "insufficient memory (-4)";
    case -3: return "data error (-3)";
    case -2: return "stream error (-2)";
    case -1: return "file error (-1)";
    // Codes that are not errors, such as 0 for success or 1 for the end of the stream, and unknown
    // ones give an empty view, so appending the result adds nothing.
    default: return {};
  }
}
