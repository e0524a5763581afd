#include "picture/PngSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/Exceptions.h"

namespace {

constexpr std::size_t FileBufferBytes = 256 * 1024;

}  // namespace

std::size_t TPngSource::Read(std::uint8_t* To, std::size_t Count) {
  std::size_t Got = 0;
  while (Got < Count) {
    const std::span<const std::uint8_t> Piece = Peek();
    if (Piece.empty()) break;
    const std::size_t Take = std::min(Piece.size(), Count - Got);
    std::memcpy(To + Got, Piece.data(), Take);
    Consume(Take);
    Got += Take;
  }
  return Got;
}

TFileSource::TFileSource(const std::string& FileName) {
  FHandle = TFileHandle(::open(FileName.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat Status {};
  if (!FHandle.IsOpen() || ::fstat(FHandle.Get(), &Status) != 0 || S_ISDIR(Status.st_mode))
    Fail(TMessage::CannotOpenFile, FileName);
  if (S_ISREG(Status.st_mode)) FSize = static_cast<std::uint64_t>(Status.st_size);
  FBuffer.resize(FileBufferBytes);
}

std::span<const std::uint8_t> TFileSource::Peek() {
  if (FStart == FEnd) {
    FStart = FEnd = 0;
    ssize_t Got = 0;
    do {
      Got = ::read(FHandle.Get(), FBuffer.data(), FBuffer.size());
    } while (Got < 0 && errno == EINTR);
    // A read error ends the data like the end of the file: the reader then
    // refuses the picture as cut short.
    if (Got > 0) FEnd = static_cast<std::size_t>(Got);
  }
  return std::span<const std::uint8_t>(FBuffer.data() + FStart, FEnd - FStart);
}

void TFileSource::Consume(std::size_t Bytes) {
  FStart += Bytes;
  FConsumed += Bytes;
}

std::uint64_t TFileSource::Remaining() const {
  return FSize == UINT64_MAX ? UINT64_MAX : FSize - std::min(FSize, FConsumed);
}

void TFileSource::Rewind() {
  // Should the seek fail, the reads that follow fail as at the end of the file.
  ::lseek(FHandle.Get(), 0, SEEK_SET);
  FStart = FEnd = 0;
  FConsumed = 0;
}
