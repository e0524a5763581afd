#include "platform/FileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/Exceptions.h"
#include "platform/FileNames.h"

namespace {

constexpr mode_t AnyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;

// The folder part of the name, with its trailing separator; empty for a bare name.
std::string FolderPrefix(const std::string& FileName) {
  return FileName.substr(0, FileName.size() - BareFileName(FileName).size());
}

std::string FolderOf(const std::string& FileName) {
  const std::string Prefix = FolderPrefix(FileName);
  return Prefix.empty() ? "." : Prefix;
}

// A file or folder with no write permission bit at all is refused even for
// a user whom the system would let write it: replacing it would defeat the
// protection its owner gave it.
bool WriteProtected(const std::string& Path) {
  struct stat Status {};
  return ::stat(Path.c_str(), &Status) == 0 && (Status.st_mode & AnyWriteBit) == 0;
}

// The new file under a temporary name in the output folder. Commit() moves it
// over the output name; until then the destructor removes it.
class TTemporaryFile {
 public:
  explicit TTemporaryFile(const std::string& FileName) : FTarget(FileName) {
    std::string Pattern =
        FolderPrefix(FileName) + "." + std::string(BareFileName(FileName)) + ".XXXXXX";
    FHandle = ::mkstemp(Pattern.data());
    if (FHandle < 0) Fail(TMessage::CannotCreateFile, FileName);
    FPath = Pattern;
    ::fchmod(FHandle, PermissionsForNewFile());
  }
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;
  ~TTemporaryFile() {
    if (FHandle >= 0) ::close(FHandle);
    if (!FPath.empty()) ::unlink(FPath.c_str());
  }

  void WriteAll(std::span<const std::uint8_t> Bytes) {
    while (!Bytes.empty()) {
      const ssize_t Written = ::write(FHandle, Bytes.data(), Bytes.size());
      if (Written < 0 && errno == EINTR) continue;
      if (Written <= 0) Fail(TMessage::StreamWriteError);
      Bytes = Bytes.subspan(static_cast<std::size_t>(Written));
    }
  }

  void Commit() {
    const int Handle = FHandle;
    FHandle = -1;
    if (::close(Handle) != 0) Fail(TMessage::StreamWriteError);
    if (::rename(FPath.c_str(), FTarget.c_str()) != 0) Fail(TMessage::CannotCreateFile, FTarget);
    FPath.clear();
  }

 private:
  // A replaced file keeps its permissions; a new one gets the usual ones.
  mode_t PermissionsForNewFile() const {
    struct stat Status {};
    if (::stat(FTarget.c_str(), &Status) == 0) return Status.st_mode & 07777;
    const mode_t Mask = ::umask(0);
    ::umask(Mask);
    return 0666 & ~Mask;
  }

  std::string FTarget;
  std::string FPath;
  int FHandle = -1;
};

void RefuseUnwritableTarget(const std::string& FileName) {
  struct stat Status {};
  const bool Exists = ::stat(FileName.c_str(), &Status) == 0;
  if (FileName.empty() || BareFileName(FileName).empty() ||
      (Exists && !S_ISREG(Status.st_mode)) || WriteProtected(FileName) ||
      WriteProtected(FolderOf(FileName)))
    Fail(TMessage::CannotCreateFile, FileName);
}

}  // namespace

void WriteFileWhole(const std::string& FileName, std::span<const std::uint8_t> Bytes) {
  RefuseUnwritableTarget(FileName);
  TTemporaryFile File(FileName);
  File.WriteAll(Bytes);
  File.Commit();
}
