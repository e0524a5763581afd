// Damaged and forged files: each gives one of the system's errors or a
// picture, never a crash, and memory follows the data actually present.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "PngLoading.h"
#include "platform/Exceptions.h"
#include "platform/Memory.h"

namespace {

// Loads and draws; a refusal is one of the system's errors, anything else
// escapes and fails the test.
void LoadOrRefuse(const TBytes& File) {
  try {
    TBitmap24 Raster;
    LoadInto(Raster, File);
  } catch (const EKorvaneError&) {
  }
}

std::vector<TBytes> SweepSubjects() {
  TPngImage Indexed = PatternImage(9, 7, 2, 3, true);
  Indexed.ChunksBeforeImageData.push_back({"tRNS", {0, 9}});
  return {EncodePng(Indexed), WithImageDataSplit(EncodePng(PatternImage(11, 5, 16, 6, true)), 7),
          EncodePng(PatternImage(6, 6, 4, 0))};
}

TEST(PngRobustness, EveryTruncationAndFlippedByte) {
  for (const TBytes& Good : SweepSubjects()) {
    for (std::size_t Length = 0; Length < Good.size(); ++Length) LoadOrRefuse(TBytes(Good.begin(), Good.begin() + Length));
    for (std::size_t At = 0; At < Good.size(); ++At)
      for (const std::uint8_t Mask : {0x01, 0x10, 0x80, 0xFF}) {
        TBytes Damaged = Good;
        Damaged[At] ^= Mask;
        LoadOrRefuse(Damaged);
      }
  }
}

// With the CRCs made right again, damage reaches the header checks, the
// inflater, the filters and the pixel conversion.
TEST(PngRobustness, FlippedBytesBehindValidCrcs) {
  for (const TBytes& Good : SweepSubjects()) {
    const std::vector<TFileChunk> Chunks = ChunksOf(Good);
    for (std::size_t Index = 0; Index < Chunks.size(); ++Index)
      for (std::size_t At = 0; At < Chunks[Index].Data.size(); ++At)
        for (const std::uint8_t Mask : {0x01, 0x04, 0x20, 0x80, 0xFF}) {
          std::vector<TFileChunk> Damaged = Chunks;
          Damaged[Index].Data[At] ^= Mask;
          LoadOrRefuse(Reassemble(Damaged));
        }
  }
}

std::uint64_t AddressSpaceBytes() {
  std::ifstream Statm("/proc/self/statm");
  std::uint64_t Pages = 0;
  Statm >> Pages;
  return Pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
}

// AddressSanitizer reserves terabytes of address space for itself, so a
// limit on it cannot be set under that sanitizer.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KORVANE_ADDRESS_SANITIZER
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KORVANE_ADDRESS_SANITIZER
#endif

#ifdef KORVANE_ADDRESS_SANITIZER
constexpr bool UnderAddressSanitizer = true;
#else
constexpr bool UnderAddressSanitizer = false;
#endif

// Runs Body in a child process whose address space may grow by at most
// Bytes more; true when Body returned true there.
template <class TBody>
bool WithinAddressSpace(std::uint64_t Bytes, TBody Body) {
  const std::uint64_t Limit = AddressSpaceBytes() + Bytes;
  const pid_t Child = ::fork();
  if (Child < 0) return false;
  if (Child == 0) {
    const rlimit Cap{Limit, Limit};
    ::setrlimit(RLIMIT_AS, &Cap);
    ::_exit(Body() ? 0 : 1);
  }
  int Status = 0;
  ::waitpid(Child, &Status, 0);
  return WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
}

std::string MessageOf(const TBytes& File) {
  try {
    TPngObject Picture;
    Picture.LoadFromBytes(File);
  } catch (const EKorvaneError& Error) {
    return Error.what();
  }
  return "loaded";
}

TEST(PngRobustness, ForgedHugeHeaderInASmallFileAllocatesLittle) {
  if (UnderAddressSanitizer) GTEST_SKIP() << "address space cannot be limited under AddressSanitizer";
  // Claims 65535 x 65535 truecolour (almost 13 GB of pixels) but carries ten rows.
  const std::uint32_t Side = 65535;
  const TBytes Rows(10 * (1 + 3 * std::size_t(Side)), 0);
  for (const std::uint8_t Interlace : {0, 1}) {
    const TBytes File = PngFile({Chunk("IHDR", IhdrData(Side, Side, 8, 2, Interlace)), Chunk("IDAT", Deflated(Rows)),
                                 Chunk("IEND", {})});
    const bool Refused = WithinAddressSpace(256u << 20, [&] {
      return MessageOf(File) == MessageText(TMessage::PngMissingImageParts);
    });
    EXPECT_TRUE(Refused) << "interlace " << int(Interlace);
  }
}

// 65535 x 65535: about 17 GB of pixels with alpha, 13 GB without, and 13 GB
// of raster. The file carries enough compressed bytes to fill that, so it
// must be refused before any of it is stored. With alpha the pixels are the
// composition's working storage, which has its own message.
TEST(PngRobustness, GenuinePictureBeyondFreeMemoryIsRefused) {
  if (UnderAddressSanitizer) GTEST_SKIP() << "address space cannot be limited under AddressSanitizer";
  const std::uint32_t Side = 65535;
  const std::uint64_t Needed = std::uint64_t(Side) * Side * 3 + std::uint64_t(Side) * Side * 3;
  if (MemoryAvailableFor(Needed)) GTEST_SKIP() << "this machine has room for the picture";
  const struct {
    std::uint8_t ColourType;
    std::uint64_t PixelBytes;
    TMessage Refusal;
  } Cases[] = {{6, 4, TMessage::PngDrawOutOfResources}, {2, 3, TMessage::OutOfSystemResources}};
  for (const auto& Case : Cases) {
    const std::uint64_t Stream = std::uint64_t(Side) * (1 + Case.PixelBytes * Side) / 1000;
    const TBytes File = Concat({PngFile({Chunk("IHDR", IhdrData(Side, Side, 8, Case.ColourType))}),
                                BigEndian32(static_cast<std::uint32_t>(Stream)), {'I', 'D', 'A', 'T'},
                                TBytes(Stream, 0)});
    const bool Refused = WithinAddressSpace(512u << 20, [&] {
      return MessageOf(File) == MessageText(Case.Refusal);
    });
    EXPECT_TRUE(Refused) << "colour type " << int(Case.ColourType);
  }
}

}  // namespace
