// damaged_picture SOUND.wav SCALE TURN ROWS COLUMNS JPEG grey|colour NAME:
// draws SOUND.wav with the encoder's ray drawing, resizes it by SCALE, turns it
// TURN degrees clockwise, moves it ROWS down and COLUMNS right on its canvas
// and recompresses it at JPEG quality JPEG (0: not at all), as the tests
// damage their pictures. Writes NAME.png with the pixels the damage left and,
// after a JPEG round trip, the file itself as NAME.jpg; prints the true
// centre row and column, scale and start bearing, for FidelityBench.sh.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>

#include "DamagedPicture.h"
#include "encoder/PictureImage.h"
#include "encoder/SoundInput.h"
#include "picture/PngWriter.h"

namespace {

TDamage DamageOf(char** Args) {
  TDamage Damage;
  Damage.Scale = std::atof(Args[0]);
  Damage.TurnDegrees = std::atof(Args[1]);
  Damage.MoveRows = std::atoi(Args[2]);
  Damage.MoveColumns = std::atoi(Args[3]);
  Damage.JpegQuality = std::atoi(Args[4]);
  Damage.Colour = std::string(Args[5]) == "colour" ? TJpegColour::Colour : TJpegColour::Grey;
  return Damage;
}

}  // namespace

int main(int ArgCount, char** Args) {
  if (ArgCount != 9) {
    std::fprintf(stderr, "usage: damaged_picture SOUND.wav SCALE TURN ROWS COLUMNS JPEG grey|colour NAME\n");
    return 2;
  }
  try {
    const std::vector<std::uint8_t> Sound =
        FittedSamples(ReadWaveFile(Args[1]), MakeWaveHeader(StandardSoundFormat()));
    const TDamagedPicture Damaged = DamagedSpiral(Sound, TSpiralLayout{}, DamageOf(Args + 2));
    const std::string Name = Args[8];
    SavePngFile(TruecolourImage(Damaged.Picture), Name + ".png");
    if (!Damaged.JpegFile.empty())
      std::ofstream(Name + ".jpg", std::ios::binary)
          .write(reinterpret_cast<const char*>(Damaged.JpegFile.data()),
                 static_cast<std::streamsize>(Damaged.JpegFile.size()));
    const TTrueGeometry& Truth = Damaged.Truth;
    std::printf("%.6f %.6f %.8f %.6f\n", Truth.CentreRow, Truth.CentreColumn, Truth.Scale,
                Truth.StartBearing);
  } catch (const std::exception& Failure) {
    std::fprintf(stderr, "damaged_picture: %s\n", Failure.what());
    return 1;
  }
  return 0;
}
