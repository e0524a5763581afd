#pragma once
// The sounds the picture family draws, made by the build (see
// CMakeLists.txt): the demo tune, a sentence spoken by espeak-ng, and a
// human voice recorded (the channel names alsa-utils ships, said one after
// another), the speech with the words a listener hears in it.
#include <cstdint>
#include <string>
#include <vector>

enum class TFamilySoundKind { Tune, Espeak, RecordedSpeech };

struct TFamilySound {
  TFamilySoundKind Kind;
  std::string Name;                   // "tune", "espeak", "recorded"
  std::string File;                   // the WAV file the build made
  std::vector<std::uint8_t> Samples;  // 441,000, as the encoder draws them: fitted to 20 seconds
  std::string Words;                  // what is said, lower case; empty for the tune
};

TFamilySound FamilySound(TFamilySoundKind Kind);

// The kind named Name ("tune", "espeak" or "recorded"); std::invalid_argument
// for any other name.
TFamilySoundKind FamilySoundKindNamed(const std::string& Name);
