// Feeds arbitrary bytes to the PNG reader and draws what it accepts. A
// refusal is one of the system's errors; anything else (a crash, a leak, a
// sanitizer report, any other exception) is a fault. A picture handed over
// as its raster must be the rows the reader told as it stored them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "picture/PictureLoading.h"
#include "platform/Exceptions.h"

namespace {

// Larger pictures are drawn clipped, which keeps each run fast.
constexpr std::uint32_t MostDrawnSide = 512;

class TToldRows final : public TRasterRowWatch {
 public:
  void Restart() override {
    Rows.clear();
    Widths.clear();
  }
  void Stored(std::int32_t Row, const std::uint8_t* Pixels, std::int32_t Width) override {
    if (Row != static_cast<std::int32_t>(Widths.size())) std::abort();
    Widths.push_back(Width);
    Rows.insert(Rows.end(), Pixels, Pixels + 3 * static_cast<std::size_t>(Width));
  }
  std::vector<std::uint8_t> Rows;
  std::vector<std::int32_t> Widths;
};

void CheckToldRows(const TToldRows& Told, const TBitmap24& Raster) {
  if (Told.Widths.size() != static_cast<std::size_t>(Raster.Height())) std::abort();
  const std::size_t RowBytes = 3 * static_cast<std::size_t>(Raster.Width());
  for (std::int32_t Row = 0; Row < Raster.Height(); ++Row)
    if (Told.Widths[static_cast<std::size_t>(Row)] != Raster.Width() ||
        std::memcmp(Told.Rows.data() + static_cast<std::size_t>(Row) * RowBytes, Raster.ScanLine(Row), RowBytes) != 0)
      std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  try {
    TPngObject Picture;
    TToldRows Told;
    Picture.LoadFromBytes(std::span<const std::uint8_t>(Data, Size), &Told);
    TBitmap24 Raster;
    if (SizeAndDraw(Picture, Raster, MostDrawnSide)) CheckToldRows(Told, Raster);
  } catch (const EKorvaneError&) {
  }
  return 0;
}
