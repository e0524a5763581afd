#pragma once
// Every fixed message the system shows, in one table (Messages.cpp), with
// the exception class that carries it.
#include <optional>
#include <string>
#include <string_view>

enum class TMessage {
  // Files and streams
  CannotOpenFile,         // %s: the full path
  FileIsFolder,           // %s: the path as given
  FileNotRegular,         // %s: the path as given
  CannotCreateFile,       // %s: the bare output name
  StreamWriteError,
  MemoryStreamExpand,
  OutOfSystemResources,
  BitmapTooLarge,
  // Arithmetic and decoding
  InvalidFloatingPointOperation,
  NoSoundTrack,
  // The high-fidelity decoder's geometry
  NoSpiralDisc,
  NoSpiralBands,
  NoSpiralFit,
  // The player
  UnknownMciError,
  NoMciDeviceOpen,
  // The PNG reader
  PngInvalidHeader,
  PngUnexpectedEnd,
  PngIhdrNotFirst,
  PngCrcError,
  PngIhdrCorrupted,
  PngSizeExceeded,
  PngUnknownCompression,
  PngUnknownInterlace,
  PngUnknownCritical,
  PngInvalidPalette,
  PngMissingImageParts,
  PngInvalidCompressedData,  // followed by the zlib code's description
  PngNoImageData,
  PngDrawOutOfResources,
  PngNoSuchPaletteEntry,
  PngBadColourTypeDepth,
  PngMissingPalette,
  PngZeroSize,
  PngStreamEndsEarly,
  // The JPEG reader
  JpegNotJpeg,
  JpegBroken,
  JpegSizeUnbacked,
  // Reading a WAV file
  WaveNotRiff,
  WaveNoFormat,
  WaveNoData,
  WaveTooLarge,
  // The sound service's own refusals of a file to play
  SoundFileNotFound,      // %s: the bare file name
  SoundNotWave,           // %s: the bare file name
  SoundFormatUnplayable,  // %s: the bare file name
  SoundNoDevice,
};

// The exception classes of Exceptions.h, one each.
enum class TErrorClass {
  FOpen,
  FCreate,
  Write,
  Stream,
  OutOfResources,
  InvalidOp,
  NoSoundTrack,
  SpiralGeometry,
  Png,
  Jpeg,
  MciDevice,
  WaveFormat,
};

std::string_view MessageText(TMessage Which);

// The class that raises the message; none for a message missing from the table.
std::optional<TErrorClass> MessageClass(TMessage Which);

// The message with its one %s replaced by Argument.
std::string FormatMessage(TMessage Which, std::string_view Argument);

// The description that follows the invalid-compressed-data message for a
// zlib return code, such as "data error (-3)".
std::string_view ZlibCodeDescription(int Code);
