#pragma once
// Writing a whole file so that a failure loses nothing.
#include <cstdint>
#include <span>
#include <string>

// Writes Bytes to FileName, resolved against the current folder. The file is
// written whole under a temporary name beside it and renamed over the old one
// only once complete and closed, so a failed write leaves an existing file as
// it was and no temporary file behind. A file or folder without any write
// permission bit is refused. Raises EFCreateError ("Cannot create file %s"
// with FileName) or EWriteError ("Stream write error").
void WriteFileWhole(const std::string& FileName, std::span<const std::uint8_t> Bytes);
