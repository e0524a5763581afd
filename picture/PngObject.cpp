/*
 * Owns at most one decoded picture and passes loading, drawing and hand-over on to the functions
 * that do the work. Without a picture, Draw does nothing and HandOver returns false.
 */
#include "picture/PngObject.h"

#include "picture/PngPicture.h"
#include "picture/PngReader.h"
#include "picture/PngSource.h"

// Defined here because the unique_ptr needs the complete TPngPicture to delete it.
TPngObject::TPngObject() = default;
TPngObject::~TPngObject() = default;

void TPngObject::LoadFromFile(const std::string& FileName, TRasterRowWatch* Watch) {
  // A failed load leaves no half-read picture behind.
  FPicture.reset();
  TFileSource Source(FileName);
  FPicture = ReadPngPicture(Source, TInflatePath::Fast, Watch);
}

void TPngObject::LoadFromBytes(std::span<const std::uint8_t> Bytes, TRasterRowWatch* Watch) {
  FPicture.reset();
  TMemorySource Source(Bytes);
  FPicture = ReadPngPicture(Source, TInflatePath::Fast, Watch);
}

std::uint32_t TPngObject::Width() const { return FPicture ? FPicture->Header.Width : 0; }
std::uint32_t TPngObject::Height() const { return FPicture ? FPicture->Header.Height : 0; }

void TPngObject::Draw(TBitmap24& Target) const {
  if (FPicture) DrawPicture(*FPicture, Target);
}

// The emptied picture is kept, so Width and Height still answer afterwards.
bool TPngObject::HandOver(TBitmap24& Target) { return FPicture && HandOverPicture(*FPicture, Target); }
