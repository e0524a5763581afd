// Synthesises the demo tune, the opening of the "Ode to Joy", as a 20-second
// WAV in the system's own sound format: the build draws it into the demo
// picture with korvane-encode.
#include <cmath>
#include <cstdio>
#include <exception>
#include <vector>

#include "sound/SoundFormat.h"
#include "sound/WaveWriter.h"

namespace {

struct TNote {
  int Semitone;  // from A4 (440 Hz); a rest below -48
  double Beats;
};

constexpr int Rest = -100;
constexpr double BeatSeconds = 0.4;

// E E F G | G F E D | C C D E | E. D D (twice, the second ending on C), in
// C major.
const std::vector<TNote> Melody = {
    {-5, 1}, {-5, 1}, {-4, 1}, {-2, 1}, {-2, 1}, {-4, 1},   {-5, 1}, {-7, 1},
    {-9, 1}, {-9, 1}, {-7, 1}, {-5, 1}, {-5, 1.5}, {-7, 0.5}, {-7, 2},
    {-5, 1}, {-5, 1}, {-4, 1}, {-2, 1}, {-2, 1}, {-4, 1},   {-5, 1}, {-7, 1},
    {-9, 1}, {-9, 1}, {-7, 1}, {-5, 1}, {-7, 1.5}, {-9, 0.5}, {-9, 2}, {Rest, 2},
};

// A plucked tone: fundamental and two overtones under a quick attack and an
// exponential decay, so that each note is heard on its own.
double NoteValue(const TNote& Note, double Seconds) {
  if (Note.Semitone == Rest) return 0;
  const double Frequency = 440 * std::pow(2.0, Note.Semitone / 12.0);
  const double Phase = 2 * M_PI * Frequency * Seconds;
  const double Tone = std::sin(Phase) + 0.35 * std::sin(2 * Phase) + 0.15 * std::sin(3 * Phase);
  const double Envelope = std::min(1.0, Seconds / 0.01) * std::exp(-3.0 * Seconds);
  return Tone * Envelope / 1.5;
}

std::vector<std::uint8_t> Tune(const TSoundFormat& Format, std::size_t Length) {
  std::vector<std::uint8_t> Samples(Length, 128);
  std::size_t At = 0;
  for (const TNote& Note : Melody) {
    const auto NoteLength = static_cast<std::size_t>(Note.Beats * BeatSeconds * Format.SampleRate);
    for (std::size_t In = 0; In < NoteLength && At < Length; ++In, ++At)
      Samples[At] = static_cast<std::uint8_t>(
          std::lround(128 + 90 * NoteValue(Note, static_cast<double>(In) / Format.SampleRate)));
  }
  return Samples;
}

}  // namespace

int main(int ArgCount, char** Args) {
  if (ArgCount != 2) {
    std::fprintf(stderr, "Usage: korvane-demo-tune OUTPUT.wav\n");
    return 2;
  }
  try {
    const TSoundFormat Format = StandardSoundFormat();
    const TWaveHeader Header = MakeWaveHeader(Format);
    SaveWaveFile(Header, Tune(Format, Header.DataSize), Args[1]);
  } catch (const std::exception& Error) {
    std::fprintf(stderr, "korvane-demo-tune: %s: %s\n", Args[1], Error.what());
    return 1;
  }
  return 0;
}
