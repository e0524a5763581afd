/*
 * Walks the chunks of a RIFF file in order, keeping the format and returning at the first data
 * chunk, so the format has to come before it. The samples are copied out, and the result does not
 * depend on the input bytes staying alive.
 */
#include "sound/WaveReader.h"

#include <cstring>

#include "platform/Exceptions.h"
#include "platform/FileReader.h"

namespace {

std::uint32_t Little32(const std::uint8_t* At) {
  // The top byte is made unsigned before the shift, since 128 or more shifted by 24 would reach an
  // int's sign bit.
  return At[0] | (At[1] << 8) | (At[2] << 16) | (static_cast<std::uint32_t>(At[3]) << 24);
}

std::uint16_t Little16(const std::uint8_t* At) {
  return static_cast<std::uint16_t>(At[0] | (At[1] << 8));
}

void ReadFormatChunk(std::span<const std::uint8_t> Body, TWaveData& Wave) {
  if (Body.size() < 16) Fail(TMessage::WaveNoFormat);
  Wave.FormatTag = Little16(&Body[0]);
  Wave.Channels = Little16(&Body[2]);
  Wave.SampleRate = Little32(&Body[4]);
  Wave.BlockAlign = Little16(&Body[12]);
  Wave.BitsPerSample = Little16(&Body[14]);
}

}  // namespace

TWaveData ParseWave(std::span<const std::uint8_t> File) {
  if (File.size() < 12 || std::memcmp(File.data(), "RIFF", 4) != 0 ||
      std::memcmp(File.data() + 8, "WAVE", 4) != 0)
    Fail(TMessage::WaveNotRiff);
  TWaveData Wave;
  bool HaveFormat = false;
  std::size_t At = 12;
  // At starts at 12 and the break below stops it passing the size, so this unsigned subtraction
  // cannot wrap.
  while (File.size() - At >= 8) {
    const std::uint8_t* Chunk = File.data() + At;
    const std::size_t Left = File.size() - At - 8;
    const std::size_t Length = std::min<std::size_t>(Little32(Chunk + 4), Left);
    const std::span<const std::uint8_t> Body = File.subspan(At + 8, Length);
    if (std::memcmp(Chunk, "fmt ", 4) == 0) {
      ReadFormatChunk(Body, Wave);
      HaveFormat = true;
    } else if (std::memcmp(Chunk, "data", 4) == 0) {
      if (!HaveFormat) Fail(TMessage::WaveNoFormat);
      Wave.Samples.assign(Body.begin(), Body.end());
      return Wave;
    }
    // Chunks are padded to an even length: a body of 5 bytes advances 8 + 5 + 1 = 14. An odd last
    // chunk without its pad byte puts At one past the end.
    At += 8 + Length + (Length & 1);
    if (At > File.size()) break;
  }
  Fail(HaveFormat ? TMessage::WaveNoData : TMessage::WaveNoFormat);
}

TWaveData ReadWaveFile(const std::string& FileName, std::uint64_t MostBytes) {
  TRegularFile File = OpenRegularFile(FileName);
  if (File.Size > LargestWaveFile) Fail(TMessage::WaveTooLarge);
  return ParseWave(ReadFileStart(File, MostBytes));
}
