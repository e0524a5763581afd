#include "sound/playback/QtSoundService.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QMediaDevices>

#include "platform/Exceptions.h"
#include "sound/playback/WaveAudioFormat.h"

TQtSoundService::TQtSoundService(std::function<void()> OnCompleted)
    : FOnCompleted(std::move(OnCompleted)) {}

TQtSoundService::~TQtSoundService() { Close(); }

TOpenReply TQtSoundService::Refuse(TMessage Why, const std::string& FileName) {
  return {false, FormatMessage(Why, FileName)};
}

TOpenReply TQtSoundService::Open(const std::string& FileName) {
  Close();
  TWaveData Wave;
  try {
    Wave = ReadWaveFile(FileName);
  } catch (const EFOpenError&) {
    return Refuse(TMessage::SoundFileNotFound, FileName);
  } catch (const EWaveFormatError&) {
    return Refuse(TMessage::SoundNotWave, FileName);
  } catch (const EOutOfResources&) {
    return Refuse(TMessage::OutOfSystemResources, FileName);
  }
  const auto Format = PlayableFormat(Wave);
  if (!Format) return Refuse(TMessage::SoundFormatUnplayable, FileName);
  const QAudioDevice Device = QMediaDevices::defaultAudioOutput();
  if (Device.isNull()) return Refuse(TMessage::SoundNoDevice, FileName);
  if (!Device.isFormatSupported(*Format))
    return Refuse(TMessage::SoundFormatUnplayable, FileName);
  Load(Wave, Device, *Format);
  return {};
}

void TQtSoundService::Load(const TWaveData& Wave, const QAudioDevice& Device,
                           const QAudioFormat& Format) {
  // The output takes whole frames only; a torn last frame is not played.
  const std::size_t Whole = Wave.Samples.size() - Wave.Samples.size() % Wave.BlockAlign;
  FSamples = QByteArray(reinterpret_cast<const char*>(Wave.Samples.data()),
                        static_cast<qsizetype>(Whole));
  FSource.setBuffer(&FSamples);
  FSource.open(QIODevice::ReadOnly);
  FSink = std::make_unique<QAudioSink>(Device, Format);
  // The sink is fed from the window's event loop; a buffer of a quarter of a
  // second rides out a busy moment of the window without a gap, where the
  // server would skip what came late.
  FSink->setBufferSize(Format.bytesForDuration(250000));
  connect(FSink.get(), &QAudioSink::stateChanged, this, &TQtSoundService::SinkStateChanged);
}

bool TQtSoundService::Close() {
  ++FCommandCount;
  if (FSink) StopSink();
  FSink.reset();
  FSource.close();
  FSamples.clear();
  return true;
}

bool TQtSoundService::Play() {
  if (!FSink) return false;
  ++FCommandCount;
  switch (FSink->state()) {
    case QAudio::ActiveState: return true;
    case QAudio::SuspendedState: FSink->resume(); break;
    default: FSink->start(&FSource); break;
  }
  return FSink->error() == QAudio::NoError;
}

bool TQtSoundService::Pause() {
  if (!FSink || FSink->state() != QAudio::ActiveState) return false;
  ++FCommandCount;
  FSink->suspend();
  return true;
}

bool TQtSoundService::Resume() {
  if (!FSink || FSink->state() != QAudio::SuspendedState) return false;
  ++FCommandCount;
  FSink->resume();
  return FSink->error() == QAudio::NoError;
}

bool TQtSoundService::SeekToStart() {
  if (!FSink) return false;
  ++FCommandCount;
  StopSink();
  return FSource.seek(0);
}

// Qt's PulseAudio sink, stopped while it plays, can still take up a pending
// request for more samples after its stream is gone, and the sound library
// then aborts the program. A suspended sink has no such request left.
void TQtSoundService::StopSink() {
  const QAudio::State State = FSink->state();
  if (State == QAudio::ActiveState || State == QAudio::IdleState) FSink->suspend();
  FSink->stop();
}

// The sink falls idle when it has played everything the source gave it. The
// notice goes through the event loop, never from inside a command; one that a
// later command overtook is dropped.
void TQtSoundService::SinkStateChanged(QAudio::State State) {
  if (State != QAudio::IdleState || !FSource.atEnd()) return;
  QMetaObject::invokeMethod(
      this,
      [this, Count = FCommandCount] {
        if (Count == FCommandCount) FOnCompleted();
      },
      Qt::QueuedConnection);
}
