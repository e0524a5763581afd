// Memory running out while the reader sets itself up: the descriptor of the
// file and the inflater's state it took first are given back, however often
// that happens. Allocations of the reader's large buffers fail here at will
// (this program's own operator new takes the place of the library's).
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>

#include "picture/PngImageData.h"
#include "picture/PngReader.h"
#include "picture/PngSource.h"
#include "platform/Exceptions.h"
#include "tests/picture/PngFixtures.h"
#include "tests/support/TempFolder.h"

// The operators below take the C heap for their storage, which the compiler
// cannot see pairs them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

// Allocations of this many bytes or more fail while it is not zero.
std::size_t FailFrom = 0;

}  // namespace

void* operator new(std::size_t Bytes) {
  if (FailFrom != 0 && Bytes >= FailFrom) throw std::bad_alloc();
  if (void* Block = std::malloc(Bytes ? Bytes : 1)) return Block;
  throw std::bad_alloc();
}

void operator delete(void* Block) noexcept { std::free(Block); }
void operator delete(void* Block, std::size_t) noexcept { std::free(Block); }

// The largest buffers are aligned to huge pages.
void* operator new(std::size_t Bytes, std::align_val_t Alignment) {
  if (FailFrom != 0 && Bytes >= FailFrom) throw std::bad_alloc();
  const auto Align = static_cast<std::size_t>(Alignment);
  if (void* Block = std::aligned_alloc(Align, (Bytes + Align - 1) / Align * Align)) return Block;
  throw std::bad_alloc();
}

void operator delete(void* Block, std::align_val_t) noexcept { std::free(Block); }
void operator delete(void* Block, std::size_t, std::align_val_t) noexcept { std::free(Block); }

namespace {

constexpr int Attempts = 200;

// Runs Make Attempts times with the large buffers failing; each must fail.
template <class TMake>
void FailRepeatedly(TMake Make) {
  FailFrom = 128 * 1024;
  int Failed = 0;
  for (int Attempt = 0; Attempt < Attempts; ++Attempt) {
    try {
      Make();
    } catch (const std::bad_alloc&) {
      ++Failed;
    }
  }
  FailFrom = 0;
  ASSERT_EQ(Failed, Attempts);
}

std::size_t OpenDescriptors() {
  const std::filesystem::directory_iterator Listing("/proc/self/fd");
  return static_cast<std::size_t>(std::distance(Listing, std::filesystem::directory_iterator()));
}

using Shortage = TTempFolderTest;

TEST_F(Shortage, KeepsNoDescriptorOfAFileItCouldNotReadInto) {
  const std::string Name = (Folder / "picture.png").string();
  std::ofstream(Name) << "any bytes";
  const std::size_t Before = OpenDescriptors();
  FailRepeatedly([&] { TFileSource Source(Name); });
  EXPECT_EQ(OpenDescriptors(), Before);
}

TEST_F(Shortage, KeepsNoInflaterItCouldNotInflateInto) {
  TPngPicture Picture;
  Picture.Header = {1000, 1, 8, 2, false};
  TPixelTables Tables;
  const TRowConverter Convert = RowConverterFor(Picture.Header, false, Tables.Gamma);
  // An inflater's state is some 7 KB of the C heap, which the failing
  // operator new does not touch: leaked each time, it would add up.
  const std::size_t Before = mallinfo2().uordblks;
  FailRepeatedly([&] { TImageDataDecoder Decoder(Picture, Convert, Tables); });
  EXPECT_LT(mallinfo2().uordblks, Before + 64 * 1024);
}

// The message of reading File on Path while allocations of MostBytes or
// more fail; empty where it reads.
std::string ReadingMessage(const TBytes& File, TInflatePath Path, std::size_t MostBytes) {
  TMemorySource Source(File);
  FailFrom = MostBytes;
  std::string Message;
  try {
    ReadPngPicture(Source, Path);
  } catch (const EKorvaneError& Error) {
    Message = Error.what();
  }
  FailFrom = 0;
  return Message;
}

// A picture large enough that the fast path would store its rows on a
// thread of their own (where the machine has four processors or more), whose
// raster cannot be had: zlib alone's message, in its place, also where the
// data of the first row is bad.
TEST_F(Shortage, ARasterThatCannotBeHadGivesZlibsMessageOnTheFastPath) {
  const TBytes Whole = EncodePng(PatternImage(2048, 1024, 8, 2));
  std::vector<TFileChunk> Chunks = ChunksOf(Whole);
  for (TFileChunk& Each : Chunks)
    if (Each.Type == "IDAT") {
      Each.Data.at(2) = 0x07;  // the first block's type is the reserved one
      break;
    }
  constexpr std::size_t RasterBytes = 2048 * 3 * 1024;  // the ring of rows is less
  for (const TBytes& File : {Whole, Reassemble(Chunks)}) {
    const std::string Fast = ReadingMessage(File, TInflatePath::Fast, RasterBytes);
    EXPECT_EQ(Fast, ReadingMessage(File, TInflatePath::Zlib, RasterBytes));
    EXPECT_NE(Fast, "");
  }
}

}  // namespace
