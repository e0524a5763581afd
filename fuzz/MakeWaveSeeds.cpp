// wave_fuzz_seeds FOLDER: a few WAV files of the shapes the reader meets: the
// system's own, one with a chunk before its samples, an odd-sized chunk, a
// longer format chunk, a data chunk that claims more than the file holds.
#include <cstring>

#include "SeedFiles.h"
#include "sound/SoundFormat.h"

namespace {

std::vector<std::uint8_t> Bytes(const void* Data, std::size_t Size) {
  const auto* First = static_cast<const std::uint8_t*>(Data);
  return {First, First + Size};
}

void Append(std::vector<std::uint8_t>& To, const std::vector<std::uint8_t>& What) {
  To.insert(To.end(), What.begin(), What.end());
}

// Claimed goes into the size field as given, without regard to Body's real length, which lets a
// caller make a chunk that lies. It is stored low byte first: 441000 is 0x6BAA8 and becomes A8 BA
// 06 00.
std::vector<std::uint8_t> Chunk(const char* Id, const std::vector<std::uint8_t>& Body,
                                std::uint32_t Claimed) {
  std::vector<std::uint8_t> Out = Bytes(Id, 4);
  for (int Shift = 0; Shift < 32; Shift += 8) Out.push_back(static_cast<std::uint8_t>(Claimed >> Shift));
  Append(Out, Body);
  // RIFF chunks start at even offsets, so a body of 3 bytes gets one zero after it, which Claimed
  // does not count.
  if (Body.size() & 1) Out.push_back(0);
  return Out;
}

// The length 12 is passed because the literal holds zero bytes. The four after "RIFF" are its size
// field, which stays zero whatever chunks follow.
std::vector<std::uint8_t> Riff(const std::vector<std::vector<std::uint8_t>>& Chunks) {
  std::vector<std::uint8_t> Out = Bytes("RIFF\0\0\0\0WAVE", 12);
  for (const auto& Each : Chunks) Append(Out, Each);
  return Out;
}

}  // namespace

int main(int ArgCount, char** Args) {
  TWaveHeader Header = MakeWaveHeader(StandardSoundFormat());
  const std::vector<std::uint8_t> Samples(64, 128);
  // Sixteen bytes from FormatTag on, so the fields that follow it in the header come along as they
  // lie in memory.
  const std::vector<std::uint8_t> Format = Bytes(&Header.FormatTag, 16);
  std::vector<std::uint8_t> LongFormat = Format;
  LongFormat.insert(LongFormat.end(), {2, 0, 0, 0});

  // Set before the header is copied into Own, which takes its bytes as they are at that moment.
  Header.DataSize = static_cast<std::uint32_t>(Samples.size());
  std::vector<std::uint8_t> Own = Bytes(&Header, sizeof Header);
  Append(Own, Samples);

  const auto Sized = [](const std::vector<std::uint8_t>& Body) {
    return static_cast<std::uint32_t>(Body.size());
  };
  return WriteSeeds(ArgCount, Args, {
    {"own.wav", Own},
    {"list-first.wav", Riff({Chunk("fmt ", Format, 16), Chunk("LIST", Bytes("INFOISFT", 8), 8),
                             Chunk("data", Samples, Sized(Samples))})},
    {"odd-chunk.wav", Riff({Chunk("fmt ", Format, 16), Chunk("junk", {1, 2, 3}, 3),
                            Chunk("data", Samples, Sized(Samples))})},
    {"long-format.wav", Riff({Chunk("fmt ", LongFormat, 18), Chunk("data", Samples, Sized(Samples))})},
    {"data-claims-more.wav", Riff({Chunk("fmt ", Format, 16), Chunk("data", Samples, 441000)})},
  });
}
