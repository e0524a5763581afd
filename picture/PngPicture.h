#pragma once
// A decoded picture as the reader keeps it between loading and drawing: per
// pass, rows of blue-green-red (and alpha) bytes with gamma already applied.
#include <cstdint>
#include <vector>

#include "picture/PngHeader.h"
#include "picture/PngRowStore.h"
#include "platform/Bitmap24.h"

struct TPassImage {
  TPngPass Pass;
  TRowStore Rows;
};

struct TPngPicture {
  TPngHeader Header;
  bool Alpha = false;            // 4 bytes per stored pixel, composed when drawn
  bool Indexed = false;
  std::uint32_t PaletteEntries = 0;
  std::uint8_t HighestIndex = 0;
  std::vector<TPassImage> Passes;
};

// Draws the picture at (0, 0) onto Target, clipped to Target's size, each byte
// becoming (S x A + D x (255 - A) + 255) div 256 over the byte D that was
// there. Raises the no-such-palette-entry message, before touching Target,
// for a palette index at or beyond the palette's entries.
void DrawPicture(const TPngPicture& Picture, TBitmap24& Target);

// Moves the picture's pixels into Target, which takes the picture's size,
// where that gives what sizing Target and drawing onto it would: one pass of
// opaque pixels, every row stored in the raster's own layout, and no missing
// palette entry. The picture holds no rows afterwards. Returns false, and
// touches neither, otherwise.
bool HandOverPicture(TPngPicture& Picture, TBitmap24& Target);
