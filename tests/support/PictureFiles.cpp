/*
 * Moves pictures between TBitmap24 and PNG files: loading draws the decoded PNG into a fresh
 * bitmap, saving converts to a truecolour image first.
 */
#include "PictureFiles.h"

#include "encoder/PictureImage.h"
#include "picture/PictureLoading.h"
#include "picture/PngObject.h"
#include "picture/PngWriter.h"

TBitmap24 LoadedPng(const std::filesystem::path& File) {
  TPngObject Png;
  Png.LoadFromFile(File.string());
  TBitmap24 Raster;
  SizeAndDraw(Png, Raster);
  return Raster;
}

void SavePng(const TBitmap24& Picture, const std::filesystem::path& File) {
  SavePngFile(TruecolourImage(Picture), File.string());
}
