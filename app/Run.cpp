#include "app/Run.h"

#include <memory>

#include "decoder/BearingTable.h"
#include "decoder/PassAhead.h"
#include "picture/FileExtension.h"
#include "picture/JpegReader.h"
#include "picture/PictureLoading.h"
#include "sound/WaveFileName.h"
#include "sound/WaveWriter.h"

TBitmap24 SourceBitmap;
TRowTable SourceRows;
TSoundFormat SoundFormat{};
TWaveHeader WaveHeader{};
TLargeByteVector SampleBuffer;
std::string WaveFileName;

namespace {

// The decoder pass begun while the last picture loaded, for DecodeSpiral to
// finish; it reads SourceBitmap, so it goes before the raster changes, and
// before the raster at the program's end.
std::unique_ptr<TPassAhead> PassAhead;

}  // namespace

void CreateRunState() {
  SourceBitmap = TBitmap24();
  SoundFormat = StandardSoundFormat();
  WaveHeader = MakeWaveHeader(SoundFormat);
  SampleBuffer.assign(WaveHeader.DataSize, 0);
}

void LoadSourcePicture(const std::string& FileName, TLoadFor Purpose) {
  if (!HasPngExtension(FileName)) return;
  PassAhead.reset();
  // The decoder pass's bearing terms are worked out meanwhile.
  PrepareBearings(SoundFormat.SampleRate);
  if (Purpose == TLoadFor::Decoding) PassAhead = std::make_unique<TPassAhead>(SoundFormat.SampleRate);
  {
    TPngObject Picture;
    Picture.LoadFromFile(FileName, PassAhead.get());
    SizeAndDraw(Picture, SourceBitmap);
  }
  SourceRows.Rebuild(SourceBitmap);
  WaveFileName = WaveFileNameFor(FileName);
}

void LoadSourcePictureOrJpeg(const std::string& FileName, TLoadFor Purpose) {
  if (!HasJpegExtension(FileName)) return LoadSourcePicture(FileName, Purpose);
  PassAhead.reset();
  ReadJpegFile(FileName, SourceBitmap);
  SourceRows.Rebuild(SourceBitmap);
  WaveFileName = WaveFileNameFor(FileName, FileExtension(FileName).size());
}

void DecodeSpiral(TProgress& ProgressBar, const TDecodeInspector& Inspect) {
  std::unique_ptr<TPassAhead> Ahead = std::move(PassAhead);
  // An inspector is shown the whole raster, which only the pass run here keeps.
  if (Inspect) Ahead.reset();
  if (!Ahead || !Ahead->Finish(SourceView(), ProgressBar, SampleBuffer))
    DecodeSamples(SourceView(), SoundFormat.SampleRate, ProgressBar, SampleBuffer, Inspect);
  ProgressBar.SetPosition(0);
  WriteWaveFile();
}

void WriteWaveFile() { SaveWaveFile(WaveHeader, SampleBuffer, WaveFileName); }

TRasterView SourceView() { return SourceRows.View(SourceBitmap); }
