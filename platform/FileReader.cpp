#include "platform/FileReader.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <new>

#include "platform/Exceptions.h"
#include "platform/Memory.h"

namespace {

void RefuseIfNotRegular(const struct stat& Status, const std::string& FileName) {
  if (S_ISDIR(Status.st_mode)) Fail(TMessage::FileIsFolder, FileName);
  if (!S_ISREG(Status.st_mode)) Fail(TMessage::FileNotRegular, FileName);
}

std::vector<std::uint8_t> BufferOf(std::uint64_t Bytes) {
  if (!MemoryAvailableFor(Bytes) || Bytes > SIZE_MAX) Fail(TMessage::OutOfSystemResources);
  try {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(Bytes));
  } catch (const std::bad_alloc&) {
    Fail(TMessage::OutOfSystemResources);
  }
}

}  // namespace

TRegularFile OpenRegularFile(const std::string& FileName) {
  struct stat Status {};
  if (::stat(FileName.c_str(), &Status) != 0) Fail(TMessage::CannotOpenFile, FileName);
  RefuseIfNotRegular(Status, FileName);
  // Non-blocking, so that a pipe put in the file's place after the check
  // cannot make the open wait; the open file is checked again.
  TRegularFile File{FileName, TFileHandle(::open(FileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK))};
  if (!File.Handle.IsOpen() || ::fstat(File.Handle.Get(), &Status) != 0)
    Fail(TMessage::CannotOpenFile, FileName);
  RefuseIfNotRegular(Status, FileName);
  File.Size = static_cast<std::uint64_t>(Status.st_size);
  return File;
}

std::vector<std::uint8_t> ReadFileStart(TRegularFile& File, std::uint64_t MostBytes) {
  std::vector<std::uint8_t> Bytes = BufferOf(std::min(MostBytes, File.Size));
  // A file cut short meanwhile gives what it still holds; one grown meanwhile
  // gives no more than its size when it was opened.
  std::size_t Got = 0;
  while (Got < Bytes.size()) {
    const ssize_t Read = ::read(File.Handle.Get(), Bytes.data() + Got, Bytes.size() - Got);
    if (Read < 0 && errno == EINTR) continue;
    if (Read < 0) Fail(TMessage::CannotOpenFile, File.Name);
    if (Read == 0) break;
    Got += static_cast<std::size_t>(Read);
  }
  Bytes.resize(Got);
  return Bytes;
}
