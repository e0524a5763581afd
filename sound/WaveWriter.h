#pragma once
// Writing the output file: the header, then the samples, in one write.
#include <cstdint>
#include <span>
#include <string>

#include "sound/SoundFormat.h"

// Writes Header followed by Header.DataSize bytes of Samples to FileName as one
// whole file (see WriteFileWhole). Raises EFCreateError, EWriteError or EStreamError.
void SaveWaveFile(const TWaveHeader& Header, std::span<const std::uint8_t> Samples,
                  const std::string& FileName);
