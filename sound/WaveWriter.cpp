/*
 * Joins header and samples in one buffer, complete before the file is touched, so that running out
 * of memory here leaves the file as it was.
 */
#include "sound/WaveWriter.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/Exceptions.h"
#include "platform/FileWriter.h"
#include "platform/Memory.h"

namespace {

TLargeByteVector AssembleFile(const TWaveHeader& Header, std::span<const std::uint8_t> Samples) {
  // Samples beyond Header.DataSize are left out, and the copy never reads past the end of Samples.
  const std::size_t DataBytes = std::min<std::size_t>(Header.DataSize, Samples.size());
  TLargeByteVector Stream;
  try {
    Stream.resize(sizeof Header + DataBytes);
  } catch (const std::bad_alloc&) {
    Fail(TMessage::MemoryStreamExpand);
  }
  std::memcpy(Stream.data(), &Header, sizeof Header);
  std::memcpy(Stream.data() + sizeof Header, Samples.data(), DataBytes);
  return Stream;
}

}  // namespace

void SaveWaveFile(const TWaveHeader& Header, std::span<const std::uint8_t> Samples,
                  const std::string& FileName) {
  WriteFileWhole(FileName, AssembleFile(Header, Samples));
}
