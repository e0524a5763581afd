// Reads each input through the fast inflate and through zlib alone: both must
// accept it and draw the same bytes, or refuse it with the same message.
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>

#include "InflateWrapping.h"
#include "picture/PngReader.h"
#include "platform/Exceptions.h"

namespace {

struct TOutcome {
  std::string Message;  // empty for an accepted picture
  TBytes Raster;
};

TOutcome Read(const TBytes& File, TInflatePath Path) {
  TOutcome Outcome;
  try {
    TMemorySource Source(File);
    const auto Picture = ReadPngPicture(Source, Path);
    TBitmap24 Raster;
    Raster.SetWidth(static_cast<std::int32_t>(std::min<std::uint32_t>(Picture->Header.Width, 256)));
    Raster.SetHeight(static_cast<std::int32_t>(std::min<std::uint32_t>(Picture->Header.Height, 256)));
    DrawPicture(*Picture, Raster);
    for (std::int32_t Row = 0; Row < Raster.Height(); ++Row)
      Outcome.Raster.insert(Outcome.Raster.end(), Raster.ScanLine(Row), Raster.ScanLine(Row) + 3 * Raster.Width());
  } catch (const EKorvaneError& Error) {
    Outcome.Message = Error.what();
    if (Outcome.Message.empty()) Outcome.Message = "(an error without a message)";
  }
  return Outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const TBytes File = PngFileFor(std::span<const std::uint8_t>(Data, Size));
  const TOutcome Fast = Read(File, TInflatePath::Fast);
  const TOutcome Zlib = Read(File, TInflatePath::Zlib);
  if (Fast.Message != Zlib.Message || Fast.Raster != Zlib.Raster) {
    std::fprintf(stderr, "fast inflate: \"%s\"\nzlib alone:   \"%s\"\nrasters %s\n", Fast.Message.c_str(),
                 Zlib.Message.c_str(), Fast.Raster == Zlib.Raster ? "equal" : "differ");
    std::abort();
  }
  return 0;
}
