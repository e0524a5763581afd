/*
 * Turns a TMessage into its text and throws the exception class that MessageClass assigns to it.
 * Both forms of Fail end in RaiseFor, while FailInflate throws EPngError directly because its text
 * is joined from two parts.
 */
#include "platform/Exceptions.h"

namespace {

template <class TError>
[[noreturn]] void Raise(const std::string& Text) {
  throw TError(Text);
}

// Every class is named here, so a new one that is left out is a warning.
[[noreturn]] void RaiseFor(TMessage Which, const std::string& Text) {
  const std::optional<TErrorClass> Class = MessageClass(Which);
  // A message without a class of its own is raised as the base class, so only a handler for
  // EKorvaneError or its bases catches it.
  if (!Class) Raise<EKorvaneError>(Text);
  switch (*Class) {
    case TErrorClass::FOpen: Raise<EFOpenError>(Text);
    case TErrorClass::FCreate: Raise<EFCreateError>(Text);
    case TErrorClass::Write: Raise<EWriteError>(Text);
    case TErrorClass::Stream: Raise<EStreamError>(Text);
    case TErrorClass::OutOfResources: Raise<EOutOfResources>(Text);
    case TErrorClass::InvalidOp: Raise<EInvalidOp>(Text);
    case TErrorClass::NoSoundTrack: Raise<ENoSoundTrack>(Text);
    case TErrorClass::SpiralGeometry: Raise<ESpiralGeometryError>(Text);
    case TErrorClass::Png: Raise<EPngError>(Text);
    case TErrorClass::Jpeg: Raise<EJpegError>(Text);
    case TErrorClass::MciDevice: Raise<EMCIDeviceError>(Text);
    case TErrorClass::WaveFormat: Raise<EWaveFormatError>(Text);
  }
  // Reached only by a value that no case names; it keeps the promise not to return.
  Raise<EKorvaneError>(Text);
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
