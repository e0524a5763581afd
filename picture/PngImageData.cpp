#include "picture/PngImageData.h"

#include <algorithm>

#include "picture/PngRowFilter.h"
#include "platform/Exceptions.h"

TImageDataDecoder::TImageDataDecoder(TPngPicture& Picture, TRowConverter Convert,
                                     TPixelTables& Tables)
    : FPicture(Picture),
      FConvert(Convert),
      FTables(Tables),
      FStep(std::max<std::uint32_t>(1, BitsPerPixel(Picture.Header) / 8)) {
  const int Code = inflateInit(&FStream);
  if (Code != Z_OK) FailInflate(Code);
  const std::size_t Largest = 1 + PackedRowBytes(Picture.Header.Width, BitsPerPixel(Picture.Header));
  FCurrent.resize(Largest);
  FPrevious.resize(Largest);
  StartPass();
}

TImageDataDecoder::~TImageDataDecoder() { inflateEnd(&FStream); }

void TImageDataDecoder::StartPass() {
  while (FPass < FPicture.Passes.size() && FPicture.Passes[FPass].Pass.Height == 0) ++FPass;
  if (Complete()) return;
  FRow = 0;
  FRowBytes = PackedRowBytes(FPicture.Passes[FPass].Pass.Width, BitsPerPixel(FPicture.Header));
  std::fill_n(FPrevious.begin(), 1 + FRowBytes, 0);
}

void TImageDataDecoder::Feed(std::span<const std::uint8_t> Data) {
  if (Complete()) return;
  if (FStreamEnded) {
    FDataAfterEnd = FDataAfterEnd || !Data.empty();
    return;
  }
  FStream.next_in = const_cast<Bytef*>(Data.data());
  FStream.avail_in = static_cast<uInt>(Data.size());
  while (!Complete()) {
    const std::size_t Wanted = 1 + FRowBytes - FFilled;
    FStream.next_out = FCurrent.data() + FFilled;
    FStream.avail_out = static_cast<uInt>(Wanted);
    const int Code = inflate(&FStream, Z_NO_FLUSH);
    // A preset dictionary is not allowed in image data: treat it as bad data.
    if (Code == Z_NEED_DICT) FailInflate(Z_DATA_ERROR);
    if (Code != Z_OK && Code != Z_STREAM_END && Code != Z_BUF_ERROR) FailInflate(Code);
    FFilled += Wanted - FStream.avail_out;
    const bool RowDone = FFilled == 1 + FRowBytes;
    if (RowDone) FinishRow();
    if (Code == Z_STREAM_END) {
      FStreamEnded = !Complete();
      FDataAfterEnd = FStreamEnded && FStream.avail_in > 0;
      break;
    }
    // Keep going while zlib may still hold output for the next row.
    if (Code == Z_BUF_ERROR || (FStream.avail_in == 0 && !RowDone)) break;
  }
  FStream.next_in = nullptr;
  FStream.avail_in = 0;
}

void TImageDataDecoder::FinishRow() {
  TPassImage& Image = FPicture.Passes[FPass];
  UnfilterRow(FCurrent[0], FCurrent.data() + 1, FPrevious.data() + 1, FRowBytes, FStep);
  FConvert(FCurrent.data() + 1, Image.Pass.Width, Image.Rows.AppendRow(), FTables);
  std::swap(FCurrent, FPrevious);
  FFilled = 0;
  if (++FRow == Image.Pass.Height) {
    ++FPass;
    StartPass();
  }
}
