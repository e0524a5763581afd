#include "platform/Messages.h"

#include <array>
#include <utility>

namespace {

constexpr std::pair<TMessage, std::string_view> Table[] = {
  {TMessage::CannotOpenFile, "Cannot open file %s"},
  {TMessage::CannotCreateFile, "Cannot create file %s"},
  {TMessage::StreamWriteError, "Stream write error"},
  {TMessage::MemoryStreamExpand, "Out of memory while expanding memory stream"},
  {TMessage::OutOfSystemResources, "Out of system resources"},

  {TMessage::InvalidFloatingPointOperation, "Invalid floating point operation"},
  {TMessage::NoSoundTrack, "No sound track found in the picture"},
  {TMessage::SpiralNoDisc, "The picture has no dark disc centre to measure a spiral around"},
  {TMessage::SpiralNoBands, "The picture shows no spiral track around its dark disc"},
  {TMessage::SpiralNoFit, "The spiral track of the picture could not be measured"},

  {TMessage::UnknownMciError, "Unknown error code"},
  {TMessage::NoMciDeviceOpen, "No MCI device open"},

  {TMessage::PngInvalidHeader,
   "The file being readed is not a valid \"Portable Network Graphics\" image because it "
   "contains an invalid header. This file may be corruped, try obtaining it again."},
  {TMessage::PngUnexpectedEnd,
   "This \"Portable Network Graphics\" image is invalid because the decoder found an "
   "unexpected end of the file."},
  {TMessage::PngIhdrNotFirst,
   "This \"Portable Network Graphics\" image is not supported or it might be invalid.\r\n"
   "(IHDR chunk is not the first)"},
  {TMessage::PngCrcError,
   "This \"Portable Network Graphics\" image is not valid because it contains invalid "
   "pieces of data (crc error)"},
  {TMessage::PngIhdrCorrupted,
   "The \"Portable Network Graphics\" image could not be loaded because one of its main "
   "piece of data (ihdr) might be corrupted"},
  {TMessage::PngSizeExceeded,
   "This \"Portable Network Graphics\" image is not supported because either it's width "
   "or height exceeds the maximum size, which is 65535 pixels length."},
  {TMessage::PngUnknownCompression,
   "This \"Portable Network Graphics\" image is encoded with an unknown compression "
   "scheme which could not be decoded."},
  {TMessage::PngUnknownInterlace,
   "This \"Portable Network Graphics\" image uses an unknown interlace scheme which could "
   "not be decoded."},
  {TMessage::PngUnknownCritical,
   "This \"Portable Network Graphics\" image contains an unknown critical part which "
   "could not be decoded."},
  {TMessage::PngInvalidPalette,
   "The \"Portable Network Graphics\" image contains an invalid palette."},
  {TMessage::PngMissingImageParts,
   "This \"Portable Network Graphics\" image is invalid because it has missing image "
   "parts."},
  {TMessage::PngInvalidCompressedData,
   "Could not decompress the image because it contains invalid compressed data.\r\n"
   " Description: "},
  {TMessage::PngNoImageData, "This \"Portable Network Graphics\" image contains no data."},
  {TMessage::PngDrawOutOfResources,
   "Some operation could not be performed because the system is out of resources. Close "
   "some windows and try again."},
  {TMessage::PngNoSuchPaletteEntry, "There is no such palette entry."},

  // Pictures the PNG standard forbids that none of the messages above names.
  {TMessage::PngBadColourTypeDepth,
   "This \"Portable Network Graphics\" image has a colour type and bit depth that do not "
   "go together."},
  {TMessage::PngMissingPalette,
   "This \"Portable Network Graphics\" image is indexed but has no palette."},
  {TMessage::PngZeroSize, "This \"Portable Network Graphics\" image has no pixels."},
  {TMessage::PngStreamEndsEarly,
   "This \"Portable Network Graphics\" image is invalid because its compressed data ends "
   "before the image is complete."},

  {TMessage::JpegNotJpeg, "The file is not a JPEG image"},
  {TMessage::JpegBroken, "The JPEG image is damaged or cut short and could not be read"},
  {TMessage::JpegSizeUnbacked, "The JPEG image claims a size that its data cannot hold"},

  {TMessage::WaveNotRiff, "The file is not a WAV file"},
  {TMessage::WaveNoFormat, "The WAV file has no valid format chunk"},
  {TMessage::WaveNoData, "The WAV file has no data chunk"},

  {TMessage::SoundFileNotFound, "The sound file %s cannot be found or read"},
  {TMessage::SoundNotWave, "The sound file %s is not a valid WAV file"},
  {TMessage::SoundFormatUnplayable, "The sound file %s is in a format that cannot be played"},
  {TMessage::SoundNoDevice, "No sound output device is available"},
};

}  // namespace

std::string_view MessageText(TMessage Which) {
  for (const auto& [Key, Text] : Table)
    if (Key == Which) return Text;
  return {};
}

std::string FormatMessage(TMessage Which, std::string_view Argument) {
  std::string Text(MessageText(Which));
  if (auto At = Text.find("%s"); At != std::string::npos) Text.replace(At, 2, Argument);
  return Text;
}

std::string_view ZlibCodeDescription(int Code) {
  switch (Code) {
    case -6: return "incompatible version (-6)";
    case -5: return "buffer error (-5)";
    case -4: return "insufficient memory (-4)";
    case -3: return "data error (-3)";
    case -2: return "stream error (-2)";
    case -1: return "file error (-1)";
    default: return {};
  }
}
