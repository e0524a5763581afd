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

// Raises EFOpenError when the file cannot be read, then as ParseWave.
TWaveData ReadWaveFile(const std::string& FileName);
