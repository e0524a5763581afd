/*
 * Cuts ExtensionLength characters off the lower-cased bare name, whatever they are, and appends
 * ".wav".
 */
#include "sound/WaveFileName.h"

#include "platform/FileNames.h"

std::string WaveFileNameFor(std::string_view PicturePath, std::size_t ExtensionLength) {
  std::string Name = LowerCaseAscii(BareFileName(PicturePath));
  // A name shorter than the extension is erased whole.
  Name.erase(Name.size() >= ExtensionLength ? Name.size() - ExtensionLength : 0);
  return Name + ".wav";
}
