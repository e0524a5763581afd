/*
 * Looks a sound up by kind or by name in one constant table, then reads its WAV file again on each
 * call and fits the samples to the encoder's standard format. The paths and texts are macros,
 * which must be defined when this is compiled.
 */
#include "FamilySounds.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "encoder/SoundInput.h"
#include "sound/WaveReader.h"

namespace {

struct TSoundSource {
  TFamilySoundKind Kind;
  const char* Name;
  const char* File;
  const char* Words;
};

constexpr TSoundSource Sources[] = {
    {TFamilySoundKind::Tune, "tune", FAMILY_TUNE_WAV, ""},
    {TFamilySoundKind::Espeak, "espeak", FAMILY_ESPEAK_WAV, FAMILY_ESPEAK_TEXT},
    {TFamilySoundKind::RecordedSpeech, "recorded", FAMILY_RECORDED_WAV, FAMILY_RECORDED_WORDS},
};

// Lower case, with the punctuation a reader would not say left out.
std::string SpokenWords(std::string Text) {
  std::string Words;
  // What is dropped leaves no space behind, so "well-known" becomes "wellknown". The casts matter
  // because the ctype functions do not take negative char values.
  for (const char Letter : Text)
    if (std::isalpha(static_cast<unsigned char>(Letter)) || Letter == '\'' || Letter == ' ')
      Words += static_cast<char>(std::tolower(static_cast<unsigned char>(Letter)));
  return Words;
}

// A new kind needs its row in Sources first: the search counts on finding one.
const TSoundSource& SourceOf(TFamilySoundKind Kind) {
  return *std::find_if(std::begin(Sources), std::end(Sources),
                       [Kind](const TSoundSource& Source) { return Source.Kind == Kind; });
}

}  // namespace

TFamilySound FamilySound(TFamilySoundKind Kind) {
  const TSoundSource& Source = SourceOf(Kind);
  return {Kind, Source.Name, Source.File,
          FittedSamples(ReadWaveFile(Source.File), MakeWaveHeader(StandardSoundFormat())),
          SpokenWords(Source.Words)};
}

TFamilySoundKind FamilySoundKindNamed(const std::string& Name) {
  for (const TSoundSource& Source : Sources)
    if (Name == Source.Name) return Source.Kind;
  throw std::invalid_argument("no sound of the family is named '" + Name + "'");
}
