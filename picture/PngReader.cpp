#include "picture/PngReader.h"

#include <array>
#include <optional>
#include <vector>

#include "picture/PngBytes.h"
#include "picture/PngChunkReader.h"
#include "picture/PngImageData.h"
#include "platform/Exceptions.h"
#include "platform/Memory.h"

namespace {

// Deflate cannot expand one compressed byte into more than about 1032 bytes.
constexpr std::uint64_t MostInflatedBytesPerByte = 1032;
// PLTE is the largest chunk whose data the reader keeps.
constexpr std::size_t MostKeptBytes = 256 * 3;

bool IsUnknownCritical(std::string_view Type) {
  return Type[0] >= 'A' && Type[0] <= 'Z' && Type != "IHDR" && Type != "PLTE" &&
         Type != "IDAT" && Type != "IEND";
}

class TPngReader {
 public:
  TPngReader(TPngSource& Source, TInflatePath Path, TRasterRowWatch* Watch)
      : FSource(Source), FChunks(Source), FPath(Path), FWatch(Watch) {
    FTables.Gamma = IdentityGamma();
    if (FWatch) FWatch->Restart();
  }

  std::unique_ptr<TPngPicture> Read() {
    try {
      return ReadChunks();
    } catch (const EKorvaneError&) {
      if (FImage && FPath == TInflatePath::Fast) throw EFastInflateGaveUp{};
      throw;
    }
  }

 private:
  std::unique_ptr<TPngPicture> ReadChunks() {
    FChunks.ReadSignature();
    for (bool First = true;; First = false) {
      FChunks.BeginChunk();
      CheckChunkType(First);
      if (FChunks.Type() == "IEND") break;
      ReadChunk();
    }
    std::array<std::uint8_t, MostKeptBytes> Kept;
    FChunks.ReadData(Kept);
    FChunks.EndChunk();
    if (FImage) FImage->FinishRows();
    FPicture->HighestIndex = FTables.HighestIndex;
    return std::move(FPicture);
  }

  // The conditions that the type alone decides, before any of the data.
  void CheckChunkType(bool First) {
    const std::string_view Type = FChunks.Type();
    if (First && Type != "IHDR") Fail(TMessage::PngIhdrNotFirst);
    if (IsUnknownCritical(Type)) Fail(TMessage::PngUnknownCritical);
    if (FImage && !FImage->Complete() && Type != "IDAT") Fail(TMessage::PngMissingImageParts);
    if (Type == "IEND" && !FImage) Fail(TMessage::PngNoImageData);
  }

  void ReadChunk() {
    const std::string_view Type = FChunks.Type();
    if (Type == "IDAT") return ReadImageData();
    // cHRM is passed over unread, its CRC included.
    if (Type == "cHRM") return FChunks.SkipChunk();
    std::array<std::uint8_t, MostKeptBytes> Kept;
    const auto Data = FChunks.ReadData(Kept);
    FChunks.EndChunk();
    if (Type == "IHDR") {
      // A later IHDR has had its CRC checked and is ignored: the first fixed the picture.
      if (!FPicture) StartPicture(ParsePngHeader(Data));
    } else if (Type == "PLTE") {
      ReadPalette(Data);
    } else if (Type == "tRNS") {
      ReadTransparency(Data);
    } else if (Type == "gAMA") {
      // For a palette picture the colours take the table in force when PLTE is read.
      if (!FImage && !(FPicture->Indexed && FHavePalette)) FTables.Gamma = GammaTableFor(Data);
    }
  }

  void StartPicture(const TPngHeader& Header) {
    FPicture = std::make_unique<TPngPicture>();
    FPicture->Header = Header;
    FPicture->Indexed = Header.ColourType == 3;
  }

  void ReadPalette(std::span<const std::uint8_t> Data) {
    if (FChunks.Length() % 3 != 0 || FChunks.Length() > MostKeptBytes) Fail(TMessage::PngInvalidPalette);
    if (FImage || !FPicture->Indexed) return;
    FHavePalette = true;
    FPicture->PaletteEntries = FChunks.Length() / 3;
    FTables.PaletteBgr = {};
    for (std::uint32_t I = 0; I < FPicture->PaletteEntries; ++I)
      FTables.PaletteBgr[I] = {FTables.Gamma[Data[3 * I + 2]], FTables.Gamma[Data[3 * I + 1]],
                               FTables.Gamma[Data[3 * I]]};
  }

  void ReadTransparency(std::span<const std::uint8_t> Data) {
    if (FChunks.Length() > 256) Fail(TMessage::PngInvalidPalette);
    if (!FImage) FTransparency.emplace(Data.begin(), Data.end());
  }

  void ReadImageData() {
    if (!FImage) StartImage();
    for (auto Piece = FChunks.NextDataPiece(); !Piece.empty(); Piece = FChunks.NextDataPiece())
      FImage->Feed(Piece);
    FChunks.EndChunk();
    if (FImage->DataAfterStreamEnd()) Fail(TMessage::PngStreamEndsEarly);
  }

  // Transparency that the colour type can use; a tRNS chunk too short for
  // its colour type, or one in a picture with its own alpha, is ignored.
  bool ResolveTransparency() {
    if (!FTransparency) return false;
    const std::vector<std::uint8_t>& Data = *FTransparency;
    const auto Sample = [&](std::size_t I) { return BigEndian16(Data.data() + 2 * I); };
    switch (FPicture->Header.ColourType) {
      case 0:
        if (Data.size() < 2) return false;
        FTables.TransparentGrey = Sample(0);
        return true;
      case 2:
        if (Data.size() < 6) return false;
        FTables.TransparentRgb = {Sample(0), Sample(1), Sample(2)};
        return true;
      case 3:
        for (std::size_t I = 0; I < 256; ++I) FTables.PaletteAlpha[I] = I < Data.size() ? Data[I] : 255;
        return true;
      default: return false;
    }
  }

  // A picture that the rest of the file could fill is checked against free
  // memory before any of it is stored, and stored in one piece. One that it
  // could not fill is left to fail on its missing data, its rows stored in
  // blocks only as they arrive. Returns whether the file could fill it.
  bool CheckMemory() const {
    const TPngHeader& Header = FPicture->Header;
    if (FSource.Remaining() < ImageDataBytes(Header) / MostInflatedBytesPerByte) return false;
    const std::uint64_t PictureBytes = CheckedArea(Header.Width, Header.Height, FPicture->Alpha ? 4 : 3);
    const std::uint64_t RasterBytes =
        CheckedArea(TBitmap24::StrideFor(static_cast<std::int32_t>(Header.Width)), Header.Height, 1);
    // A picture with alpha keeps its pixels as the working storage of the
    // composition, which has its own message.
    if (!MemoryAvailableFor(PictureBytes + RasterBytes))
      Fail(FPicture->Alpha ? TMessage::PngDrawOutOfResources : TMessage::OutOfSystemResources);
    return true;
  }

  void StartImage() {
    const TPngHeader& Header = FPicture->Header;
    if (FPicture->Indexed && !FHavePalette) Fail(TMessage::PngMissingPalette);
    const bool Transparency = ResolveTransparency();
    FPicture->Alpha = ComposesAlpha(Header.ColourType, Transparency);
    FillGreyTable(FTables, Header.BitDepth);
    const bool Fillable = CheckMemory();
    std::array<TPngPass, 7> Storage;
    const std::uint32_t PixelBytes = FPicture->Alpha ? 4 : 3;
    const std::span<const TPngPass> Passes = PassesOf(Header, Storage);
    const TRowLayout Layout = !Fillable                                 ? TRowLayout::Blocks
                              : Passes.size() == 1 && !FPicture->Alpha ? TRowLayout::Raster
                                                                        : TRowLayout::OnePiece;
    for (const TPngPass& Pass : Passes)
      FPicture->Passes.push_back({Pass, TRowStore(std::size_t(Pass.Width) * PixelBytes, Pass.Height, Layout)});
    FImage = std::make_unique<TImageDataDecoder>(*FPicture, RowConverterFor(Header, Transparency, FTables.Gamma), FTables, FPath,
                                                 Layout == TRowLayout::Raster ? FWatch : nullptr);
  }

  TPngSource& FSource;
  TChunkReader FChunks;
  TInflatePath FPath;
  TRasterRowWatch* FWatch;
  std::unique_ptr<TPngPicture> FPicture;
  TPixelTables FTables;
  bool FHavePalette = false;
  std::optional<std::vector<std::uint8_t>> FTransparency;
  std::unique_ptr<TImageDataDecoder> FImage;
};

}  // namespace

// The fast path reads the file once and, should its inflate give up or the
// file be refused once its image data has begun, once more with zlib alone:
// a refusal then comes from the reference, with its message in its place. A
// source that cannot be read twice is read with zlib alone.
std::unique_ptr<TPngPicture> ReadPngPicture(TPngSource& Source, TInflatePath Path, TRasterRowWatch* Watch) {
  if (Path == TInflatePath::Fast && Source.CanRewind()) {
    try {
      return TPngReader(Source, TInflatePath::Fast, Watch).Read();
    } catch (const EFastInflateGaveUp&) {
    }
    Source.Rewind();
  }
  return TPngReader(Source, TInflatePath::Zlib, Watch).Read();
}
