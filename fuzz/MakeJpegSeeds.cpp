// jpeg_fuzz_seeds FOLDER: JPEG files made by libjpeg-turbo's own compressor
// for the JPEG reader's fuzzer, one of each kind the reader meets: grey and
// colour, chroma halved both ways (4:2:0), across only (4:2:2) or kept
// (4:4:4), progressive, with restart markers, arithmetic coded; and files
// cut short (inside the data, right after the header, before the end
// marker) or claiming a size their data cannot back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

// After the size and file types it uses, which it does not include itself.
#include <jpeglib.h>

#include "SeedFiles.h"

namespace {

constexpr int Width = 45, Height = 37;  // not whole blocks either way

struct TJpegKind {
  bool Colour = false;
  int LumaAcross = 1, LumaDown = 1;  // the luma's sampling factors over the chroma's 1 x 1
  bool Progressive = false;
  int RestartRows = 0;               // 0: no restart markers
  bool Arithmetic = false;
};

// Slopes and rings, so that every block has detail for the coder to keep.
std::uint8_t Channel(int Row, int Column, int Which) {
  const int Ring = ((Row - 18) * (Row - 18) + (Column - 22) * (Column - 22)) / 20 % 2;
  return static_cast<std::uint8_t>(40 + 3 * Row + 2 * Column * (Which + 1) + 60 * Ring);
}

// The compressor's own error handling reports a failure and ends the tool.
std::vector<std::uint8_t> JpegOf(const TJpegKind& Kind) {
  jpeg_compress_struct Info{};
  jpeg_error_mgr Errors{};
  Info.err = jpeg_std_error(&Errors);
  jpeg_create_compress(&Info);
  unsigned char* Buffer = nullptr;
  unsigned long Size = 0;
  jpeg_mem_dest(&Info, &Buffer, &Size);
  Info.image_width = Width;
  Info.image_height = Height;
  Info.input_components = Kind.Colour ? 3 : 1;
  Info.in_color_space = Kind.Colour ? JCS_RGB : JCS_GRAYSCALE;
  jpeg_set_defaults(&Info);
  jpeg_set_quality(&Info, 85, TRUE);
  Info.comp_info[0].h_samp_factor = Kind.LumaAcross;
  Info.comp_info[0].v_samp_factor = Kind.LumaDown;
  Info.restart_in_rows = Kind.RestartRows;
  Info.arith_code = Kind.Arithmetic ? TRUE : FALSE;
  if (Kind.Progressive) jpeg_simple_progression(&Info);
  jpeg_start_compress(&Info, TRUE);
  std::vector<JSAMPLE> Row(static_cast<std::size_t>(Width) * Info.input_components);
  while (Info.next_scanline < Info.image_height) {
    const int At = static_cast<int>(Info.next_scanline);
    for (int Column = 0; Column < Width; ++Column)
      for (int Which = 0; Which < Info.input_components; ++Which)
        Row[static_cast<std::size_t>(Column) * Info.input_components + Which] = Channel(At, Column, Which);
    JSAMPROW Rows[] = {Row.data()};
    jpeg_write_scanlines(&Info, Rows, 1);
  }
  jpeg_finish_compress(&Info);
  jpeg_destroy_compress(&Info);
  std::vector<std::uint8_t> File(Buffer, Buffer + Size);
  std::free(Buffer);
  return File;
}

std::vector<std::uint8_t> FirstBytes(const std::vector<std::uint8_t>& File, std::size_t Count) {
  return {File.begin(), File.begin() + static_cast<std::ptrdiff_t>(Count)};
}

// The bytes up to and including the first marker Code's two bytes.
std::size_t AfterMarker(const std::vector<std::uint8_t>& File, std::uint8_t Code) {
  for (std::size_t At = 2; At + 1 < File.size(); ++At)
    if (File[At] == 0xFF && File[At + 1] == Code) return At + 2;
  return File.size();
}

// The frame header's height and width (after its length and precision).
std::vector<std::uint8_t> Claiming(std::vector<std::uint8_t> File, std::uint16_t Across,
                                   std::uint16_t Down) {
  const std::size_t Frame = AfterMarker(File, 0xC0) + 3;
  File[Frame] = static_cast<std::uint8_t>(Down >> 8);
  File[Frame + 1] = static_cast<std::uint8_t>(Down);
  File[Frame + 2] = static_cast<std::uint8_t>(Across >> 8);
  File[Frame + 3] = static_cast<std::uint8_t>(Across);
  return File;
}

}  // namespace

int main(int ArgCount, char** Args) {
  const std::vector<std::uint8_t> Grey = JpegOf({});
  const std::vector<std::uint8_t> Colour420 = JpegOf({true, 2, 2});
  const std::vector<std::uint8_t> Colour444 = JpegOf({true});
  const std::vector<std::uint8_t> Progressive = JpegOf({true, 2, 2, true});
  return WriteSeeds(ArgCount, Args, {
    {"grey.jpg", Grey},
    {"colour-420.jpg", Colour420},
    {"colour-422.jpg", JpegOf({true, 2, 1})},
    {"colour-444.jpg", Colour444},
    {"progressive-420.jpg", Progressive},
    {"progressive-grey.jpg", JpegOf({false, 1, 1, true})},
    {"restarts-grey.jpg", JpegOf({false, 1, 1, false, 1})},
    {"restarts-progressive-444.jpg", JpegOf({true, 1, 1, true, 2})},
    {"arithmetic-420.jpg", JpegOf({true, 2, 2, false, 0, true})},
    {"cut-inside-data.jpg", FirstBytes(Progressive, Progressive.size() * 2 / 3)},
    {"cut-after-header.jpg", FirstBytes(Grey, AfterMarker(Grey, 0xDA))},
    {"cut-before-end.jpg", FirstBytes(Colour444, Colour444.size() - 2)},
    {"claims-65500-square.jpg", Claiming(Grey, 65500, 65500)},
    {"claims-3000-by-2000.jpg", Claiming(Colour420, 3000, 2000)},
  });
}
