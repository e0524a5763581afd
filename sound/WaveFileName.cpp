#include "sound/WaveFileName.h"

#include "platform/FileNames.h"

std::string WaveFileNameFor(std::string_view PicturePath) {
  std::string Name = LowerCaseAscii(BareFileName(PicturePath));
  Name.erase(Name.size() >= 4 ? Name.size() - 4 : 0);
  return Name + ".wav";
}
