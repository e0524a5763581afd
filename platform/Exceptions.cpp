#include "platform/Exceptions.h"

namespace {

template <class TError>
[[noreturn]] void Raise(const std::string& Text) {
  throw TError(Text);
}

[[noreturn]] void RaiseFor(TMessage Which, const std::string& Text) {
  switch (Which) {
    case TMessage::CannotOpenFile: Raise<EFOpenError>(Text);
    case TMessage::CannotCreateFile: Raise<EFCreateError>(Text);
    case TMessage::StreamWriteError: Raise<EWriteError>(Text);
    case TMessage::MemoryStreamExpand: Raise<EStreamError>(Text);
    case TMessage::OutOfSystemResources: Raise<EOutOfResources>(Text);
    case TMessage::InvalidFloatingPointOperation: Raise<EInvalidOp>(Text);
    case TMessage::NoSoundTrack: Raise<ENoSoundTrack>(Text);
    case TMessage::SpiralNoDisc:
    case TMessage::SpiralNoBands:
    case TMessage::SpiralNoFit: Raise<ESpiralGeometryError>(Text);
    case TMessage::UnknownMciError:
    case TMessage::NoMciDeviceOpen:
    case TMessage::SoundFileNotFound:
    case TMessage::SoundNotWave:
    case TMessage::SoundFormatUnplayable:
    case TMessage::SoundNoDevice: Raise<EMCIDeviceError>(Text);
    case TMessage::JpegNotJpeg:
    case TMessage::JpegBroken:
    case TMessage::JpegSizeUnbacked: Raise<EJpegError>(Text);
    case TMessage::WaveNotRiff:
    case TMessage::WaveNoFormat:
    case TMessage::WaveNoData: Raise<EWaveFormatError>(Text);
    default: Raise<EPngError>(Text);  // the PNG reader's messages
  }
}

}  // namespace

void Fail(TMessage Which) { RaiseFor(Which, std::string(MessageText(Which))); }

void Fail(TMessage Which, std::string_view Argument) {
  RaiseFor(Which, FormatMessage(Which, Argument));
}

void FailInflate(int ZlibCode) {
  throw EPngError(std::string(MessageText(TMessage::PngInvalidCompressedData)) +
                  std::string(ZlibCodeDescription(ZlibCode)));
}
