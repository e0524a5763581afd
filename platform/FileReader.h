#pragma once
// Reading the start of a file whose format bounds its length, so that a
// device without end, a pipe or a huge file cannot fill the memory.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/FileHandle.h"

struct TRegularFile {
  std::string Name;
  TFileHandle Handle;
  std::uint64_t Size = 0;  // when it was opened
};

// Opens FileName for reading. Raises EFOpenError ("Cannot open file %s" with
// FileName) when it is missing or cannot be read, and its own forms of that
// message for a folder, a device or a pipe (which is never opened, as a pipe
// without a writer would make the open wait).
TRegularFile OpenRegularFile(const std::string& FileName);

// The file's first MostBytes bytes, or all of it when it is shorter. Raises
// EOutOfResources ("Out of system resources") when they cannot be had, and
// EFOpenError when reading fails.
std::vector<std::uint8_t> ReadFileStart(TRegularFile& File, std::uint64_t MostBytes);
