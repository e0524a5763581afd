#include "platform/FileWriter.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/Exceptions.h"
#include "platform/FileHandle.h"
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

// The descriptor that a name such as /dev/stdout, /dev/fd/N or
// /proc/self/fd/N stands for: the process's own open file N.
std::optional<int> DescriptorNamed(const std::string& Path) {
  char Folder[PATH_MAX];
  if (!::realpath(FolderOf(Path).c_str(), Folder) ||
      std::string(Folder) != "/proc/" + std::to_string(::getpid()) + "/fd")
    return std::nullopt;
  const std::string_view Number = BareFileName(Path);
  int Descriptor = 0;
  const auto [End, Error] = std::from_chars(Number.data(), Number.data() + Number.size(), Descriptor);
  if (Error != std::errc() || End != Number.data() + Number.size()) return std::nullopt;
  return Descriptor;
}

// The file a chain of symbolic links ends at, so that writing through a link
// replaces the file it points to and keeps the link. The chain stops at a
// name of an open descriptor. A link that goes on too long is left for the
// writing to fail on.
std::string ThroughLinks(std::string Path) {
  for (int Hop = 0; Hop < 40 && !DescriptorNamed(Path); ++Hop) {
    struct stat Status {};
    if (::lstat(Path.c_str(), &Status) != 0 || !S_ISLNK(Status.st_mode)) return Path;
    char Target[PATH_MAX];
    const ssize_t Length = ::readlink(Path.c_str(), Target, sizeof Target);
    if (Length <= 0 || static_cast<std::size_t>(Length) >= sizeof Target) return Path;
    const std::string Next(Target, static_cast<std::size_t>(Length));
    Path = Next[0] == '/' ? Next : FolderPrefix(Path) + Next;
  }
  return Path;
}

void WriteAll(int Descriptor, std::span<const std::uint8_t> Bytes) {
  while (!Bytes.empty()) {
    const ssize_t Written = ::write(Descriptor, Bytes.data(), Bytes.size());
    if (Written < 0 && errno == EINTR) continue;
    if (Written <= 0) Fail(TMessage::StreamWriteError);
    Bytes = Bytes.subspan(static_cast<std::size_t>(Written));
  }
}

// A device or a pipe is written as it is: it cannot be replaced, and what
// reads it takes the bytes as they come.
void WriteInPlace(const std::string& Target, const std::string& FileName,
                  std::span<const std::uint8_t> Bytes) {
  TFileHandle File(::open(Target.c_str(), O_WRONLY | O_CLOEXEC));
  if (!File.IsOpen()) Fail(TMessage::CannotCreateFile, FileName);
  WriteAll(File.Get(), Bytes);
  if (!File.Close()) Fail(TMessage::StreamWriteError);
}

// Six letters or digits, different in each call and each process.
std::string RandomSuffix() {
  constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char Noise[6] = {};
  if (::getrandom(Noise, sizeof Noise, 0) != sizeof Noise) {
    static unsigned Counter = 0;
    const unsigned Seed = static_cast<unsigned>(::getpid()) * 2654435761u + ++Counter;
    for (std::size_t At = 0; At < sizeof Noise; ++At) Noise[At] = static_cast<unsigned char>(Seed >> (4 * At));
  }
  std::string Suffix;
  for (const unsigned char Byte : Noise) Suffix += Letters[Byte % (sizeof Letters - 1)];
  return Suffix;
}

// The new file under a short temporary name in the target's folder, so that
// any name the folder takes can be written. Commit() makes it durable and
// moves it over the target; until then the destructor removes it.
class TTemporaryFile {
 public:
  TTemporaryFile(const std::string& Target, const std::string& FileName)
      : FTarget(Target), FFileName(FileName) {
    for (int Attempt = 0; Attempt < 100 && !FFile.IsOpen(); ++Attempt) {
      FPath = FolderPrefix(Target) + ".korvane-" + RandomSuffix();
      // The kernel applies the process's umask to the 0666.
      FFile = TFileHandle(::open(FPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
      if (!FFile.IsOpen() && errno != EEXIST) break;
    }
    if (!FFile.IsOpen()) {
      FPath.clear();
      Fail(TMessage::CannotCreateFile, FileName);
    }
  }
  TTemporaryFile(const TTemporaryFile&) = delete;
  TTemporaryFile& operator=(const TTemporaryFile&) = delete;
  ~TTemporaryFile() {
    if (!FPath.empty()) ::unlink(FPath.c_str());
  }

  // A replaced file keeps its permission bits.
  void TakePermissions(mode_t Mode) {
    if (::fchmod(FFile.Get(), Mode & 07777) != 0) Fail(TMessage::CannotCreateFile, FFileName);
  }

  void Write(std::span<const std::uint8_t> Bytes) { WriteAll(FFile.Get(), Bytes); }

  // On disk before the rename, and the rename on disk after it: after a
  // power cut the target is the old file or the new one, whole.
  void Commit() {
    if (::fsync(FFile.Get()) != 0 || !FFile.Close()) Fail(TMessage::StreamWriteError);
    if (::rename(FPath.c_str(), FTarget.c_str()) != 0) Fail(TMessage::CannotCreateFile, FFileName);
    FPath.clear();
    // Some file systems cannot sync a folder; the file is in place by then.
    const TFileHandle Folder(::open(FolderOf(FTarget).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (Folder.IsOpen()) ::fsync(Folder.Get());
  }

 private:
  std::string FTarget;
  std::string FFileName;
  std::string FPath;
  TFileHandle FFile;
};

// A file or folder with no write permission bit at all is refused even for
// a user whom the system would let write it: replacing it would defeat the
// protection its owner gave it.
bool WriteProtected(const std::string& Path) {
  struct stat Status {};
  return ::stat(Path.c_str(), &Status) == 0 && (Status.st_mode & AnyWriteBit) == 0;
}

// Whether the user may write the file itself; the rename alone would let
// anyone who may write the folder replace another user's file.
bool MayWrite(const std::string& Path) {
  return TFileHandle(::open(Path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK)).IsOpen();
}

}  // namespace

void WriteFileWhole(const std::string& FileName, std::span<const std::uint8_t> Bytes) {
  if (FileName.empty() || BareFileName(FileName).empty()) Fail(TMessage::CannotCreateFile, FileName);
  const std::string Target = ThroughLinks(FileName);
  // An open descriptor is written where it stands, after what it holds.
  if (const auto Descriptor = DescriptorNamed(Target)) return WriteAll(*Descriptor, Bytes);
  struct stat Status {};
  const bool Exists = ::stat(Target.c_str(), &Status) == 0;
  if (Exists && S_ISDIR(Status.st_mode)) Fail(TMessage::CannotCreateFile, FileName);
  if (Exists && !S_ISREG(Status.st_mode)) return WriteInPlace(Target, FileName, Bytes);
  if ((Exists && (WriteProtected(Target) || !MayWrite(Target))) ||
      WriteProtected(FolderOf(Target)))
    Fail(TMessage::CannotCreateFile, FileName);
  TTemporaryFile File(Target, FileName);
  if (Exists) File.TakePermissions(Status.st_mode);
  File.Write(Bytes);
  File.Commit();
}
