#pragma once
// Reading a RIFF WAVE file: its format chunk and its sample data.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct TWaveData {
  std::uint16_t FormatTag = 0;
  std::uint16_t Channels = 0;
  std::uint32_t SampleRate = 0;
  std::uint16_t BlockAlign = 0;
  std::uint16_t BitsPerSample = 0;
  std::vector<std::uint8_t> Samples;  // the data chunk as stored
};

// Raises EWaveFormatError for bytes that are not a WAV file with a format
// and a data chunk. A data chunk longer than the bytes present is cut short.
TWaveData ParseWave(std::span<const std::uint8_t> File);

// The longest file a WAV can be: the RIFF chunk's header and its 32-bit size.
constexpr std::uint64_t LargestWaveFile = 8 + std::uint64_t{UINT32_MAX};

// Reads at most MostBytes of the regular file FileName (see ReadFileStart)
// and parses them as ParseWave does: a data chunk beyond them is cut short.
// Raises EFOpenError when the file cannot be read or is not a regular file,
// EWaveFormatError for a file larger than any WAV file, EOutOfResources when
// the bytes cannot be had, then as ParseWave.
TWaveData ReadWaveFile(const std::string& FileName, std::uint64_t MostBytes = LargestWaveFile);
