#pragma once
// The system's failures. Each carries its fixed message from the one table.
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/Messages.h"

class EKorvaneError : public std::runtime_error {
 public:
  explicit EKorvaneError(const std::string& Message) : std::runtime_error(Message) {}
};

class EFOpenError : public EKorvaneError { using EKorvaneError::EKorvaneError; };
class EFCreateError : public EKorvaneError { using EKorvaneError::EKorvaneError; };
class EWriteError : public EKorvaneError { using EKorvaneError::EKorvaneError; };
class EStreamError : public EKorvaneError { using EKorvaneError::EKorvaneError; };
class EOutOfResources : public EKorvaneError { using EKorvaneError::EKorvaneError; };
class EInvalidOp : public EKorvaneError { using EKorvaneError::EKorvaneError; };
class ENoSoundTrack : public EKorvaneError { using EKorvaneError::EKorvaneError; };
class ESpiralGeometryError : public EKorvaneError { using EKorvaneError::EKorvaneError; };
class EPngError : public EKorvaneError { using EKorvaneError::EKorvaneError; };
class EJpegError : public EKorvaneError { using EKorvaneError::EKorvaneError; };
class EMCIDeviceError : public EKorvaneError { using EKorvaneError::EKorvaneError; };
class EWaveFormatError : public EKorvaneError { using EKorvaneError::EKorvaneError; };

// Raise the exception class that belongs to a fixed message.
[[noreturn]] void Fail(TMessage Which);
[[noreturn]] void Fail(TMessage Which, std::string_view Argument);

// The invalid-compressed-data failure with the description of a zlib code.
[[noreturn]] void FailInflate(int ZlibCode);
