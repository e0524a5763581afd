#pragma once
// Writing a whole file so that a failure loses nothing.
#include <cstdint>
#include <span>
#include <string>

// Writes Bytes to FileName, resolved against the current folder. The file is
// written whole under a short temporary name beside it, flushed to disk, and
// renamed over the old one only once complete, so that after a failure, a
// crash or a power cut the old file or the new one is there whole, and no
// temporary file is left after a failure. A replaced file keeps its
// permission bits; a new one gets 0666 less the umask. A symbolic link keeps
// its link: the file it points to is replaced. A device or a pipe is written
// directly, and a name of an open descriptor (/dev/stdout) through that
// descriptor. A file the user may not write, or a file or folder without any
// write permission bit, is refused. Raises EFCreateError ("Cannot create file
// %s" with FileName) or EWriteError ("Stream write error").
void WriteFileWhole(const std::string& FileName, std::span<const std::uint8_t> Bytes);
