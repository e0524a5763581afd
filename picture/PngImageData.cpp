#include "picture/PngImageData.h"

#include <algorithm>
#include <cstring>

#include "picture/PngRowFilter.h"
#include "platform/Exceptions.h"

namespace {

constexpr std::size_t BufferBytes = 256 * 1024;

}  // namespace

TImageDataDecoder::TImageDataDecoder(TPngPicture& Picture, TRowConverter Convert,
                                     TPixelTables& Tables, TInflatePath Path, TRasterRowWatch* Watch)
    : FPicture(Picture),
      FConvert(Convert),
      FTables(Tables),
      FWatch(Watch),
      FStep(std::max<std::uint32_t>(1, BitsPerPixel(Picture.Header) / 8)) {
  const std::size_t LongestRow = PackedRowBytes(Picture.Header.Width, BitsPerPixel(Picture.Header));
  FZeros.assign(LongestRow, 0);
  FSavedRow.resize(LongestRow);
  StartPass();
  if (Path == TInflatePath::Fast) {
    FFast = std::make_unique<TFastInflate>();
    if (FPicture.Passes.size() == 1 && FPicture.Passes[0].Rows.StoresRaster())
      FFollower = TRowFollower::For(FPicture.Passes[0], FRowBytes, FStep, FConvert, FTables, FWatch);
  }
  // Room for two whole rows at least, so a compacted buffer always takes one
  // more; a follower has a ring of its own.
  if (!FFollower) FBuffer.resize(std::max(BufferBytes, 2 * (1 + LongestRow)));
  if (FFast) return;
  // Last, so that no failure above leaves the stream's memory behind.
  const int Code = inflateInit(&FStream);
  if (Code != Z_OK) FailInflate(Code);
}

TImageDataDecoder::~TImageDataDecoder() {
  if (!FFast) inflateEnd(&FStream);
}

void TImageDataDecoder::FinishRows() {
  if (FFollower) FFollower->Finish();
}

void TImageDataDecoder::StartPass() {
  while (FPass < FPicture.Passes.size() && FPicture.Passes[FPass].Pass.Height == 0) ++FPass;
  if (Complete()) return;
  FRow = 0;
  FRowBytes = PackedRowBytes(FPicture.Passes[FPass].Pass.Width, BitsPerPixel(FPicture.Header));
  FPrevious = FZeros.data();
}


void TImageDataDecoder::MakeRoom() {
  // The previous row lies just before FHead, where the move would overwrite it.
  if (FPrevious != FZeros.data()) {
    std::memcpy(FSavedRow.data(), FPrevious, FRowBytes);
    FPrevious = FSavedRow.data();
  }
  std::memmove(FBuffer.data(), FBuffer.data() + FHead, FTail - FHead);
  FTail -= FHead;
  FHead = 0;
}

std::span<std::uint8_t> TImageDataDecoder::OutputRoom() {
  if (FFollower) return FFollower->Room(FTail);
  if (FTail == FBuffer.size()) MakeRoom();
  return {FBuffer.data() + FTail, FBuffer.size() - FTail};
}

void TImageDataDecoder::Feed(std::span<const std::uint8_t> Data) {
  if (FFast) return FeedFast(Data);
  FeedZlib(Data);
}

// False for data that the decoder passes over: all of it once the image is
// complete, and what follows the end of the stream (noted for the reader).
bool TImageDataDecoder::TakesData(std::span<const std::uint8_t> Data) {
  if (Complete()) return false;
  if (FStreamEnded) {
    FDataAfterEnd = FDataAfterEnd || !Data.empty();
    return false;
  }
  return true;
}

void TImageDataDecoder::FeedZlib(std::span<const std::uint8_t> Data) {
  if (!TakesData(Data)) return;
  FStream.next_in = const_cast<Bytef*>(Data.data());
  FStream.avail_in = static_cast<uInt>(Data.size());
  while (!Complete()) {
    const std::span<std::uint8_t> Free = OutputRoom();
    const std::size_t Room = Free.size();
    FStream.next_out = Free.data();
    FStream.avail_out = static_cast<uInt>(Room);
    const int Code = inflate(&FStream, Z_NO_FLUSH);
    // A preset dictionary is not allowed in image data: treat it as bad data.
    if (Code == Z_NEED_DICT) FailInflate(Z_DATA_ERROR);
    if (Code != Z_OK && Code != Z_STREAM_END && Code != Z_BUF_ERROR) FailInflate(Code);
    FTail += Room - FStream.avail_out;
    TakeRows();
    if (Code == Z_STREAM_END) {
      FStreamEnded = !Complete();
      FDataAfterEnd = FStreamEnded && FStream.avail_in > 0;
      break;
    }
    // Keep going while zlib may still hold output that did not fit.
    if (Code == Z_BUF_ERROR || (FStream.avail_in == 0 && FStream.avail_out > 0)) break;
  }
  FStream.next_in = nullptr;
  FStream.avail_in = 0;
}

// The fast path must end in one of two ways that zlib would end the same
// way: the image complete and the stream read to its verified end in the same
// piece, or not complete yet with every byte taken. Anything else (a refusal,
// a stream it may read otherwise than zlib, an image complete before the
// stream's end) gives up, and the reader starts again with zlib alone, so
// that every message and the place where it is raised are zlib's.
void TImageDataDecoder::FeedFast(std::span<const std::uint8_t> Data) {
  if (!TakesData(Data)) return;
  const std::uint8_t* In = Data.data();
  std::size_t InBytes = Data.size();
  if (FHeaderBytesSeen < 2 && InBytes > 0) {
    if (FHeaderBytesSeen == 0) FFirstByte = In[0];
    const std::size_t Seen = FHeaderBytesSeen + InBytes;
    if (Seen >= 2 && !TFastInflate::ReadsLikeZlib(FFirstByte, In[1 - FHeaderBytesSeen])) throw EFastInflateGaveUp{};
    FHeaderBytesSeen = std::min<std::size_t>(2, Seen);
  }
  while (!Complete()) {
    const std::span<std::uint8_t> Free = OutputRoom();
    std::uint8_t* Out = Free.data();
    std::size_t OutBytes = Free.size();
    const std::size_t Room = OutBytes, Given = InBytes;
    const TFastInflate::TResult Result = FFast->Inflate(In, InBytes, Out, OutBytes);
    if (Result == TFastInflate::TResult::Rejected) throw EFastInflateGaveUp{};
    FTail += Room - OutBytes;
    TakeRows();
    if (Result == TFastInflate::TResult::End) {
      if (!Complete()) throw EFastInflateGaveUp{};
      return;
    }
    if (Complete()) throw EFastInflateGaveUp{};
    if (InBytes == 0 && OutBytes > 0) return;
    if (InBytes == Given && OutBytes == Room) throw EFastInflateGaveUp{};
  }
}

void TImageDataDecoder::TakeRows() {
  if (FFollower) return HandRowsOn();
  while (!Complete() && FTail - FHead >= 1 + FRowBytes) {
    TPassImage& Image = FPicture.Passes[FPass];
    std::uint8_t* Row = FBuffer.data() + FHead;
    UnfilterRow(Row[0], Row + 1, FPrevious, FRowBytes, FStep);
    std::uint8_t* const Stored = Image.Rows.AppendRow();
    FConvert(Row + 1, Image.Pass.Width, Stored, FTables);
    if (FWatch) FWatch->Stored(static_cast<std::int32_t>(FRow), Stored, static_cast<std::int32_t>(Image.Pass.Width));
    FPrevious = Row + 1;
    FHead += 1 + FRowBytes;
    if (++FRow == Image.Pass.Height) {
      ++FPass;
      StartPass();
    }
  }
}

// The follower stores the rows; the pass is complete once all its bytes are
// inflated.
void TImageDataDecoder::HandRowsOn() {
  FFollower->Publish(FTail);
  FRow = static_cast<std::uint32_t>(FTail / (1 + FRowBytes));
  if (FRow == FPicture.Passes[FPass].Pass.Height) {
    ++FPass;
    StartPass();
  }
}
