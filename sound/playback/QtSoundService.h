#pragma once
// The sound service on Qt Multimedia: a WAV file's samples played through an
// audio sink on the default output device, in the background, with a
// completion notice delivered through the event loop.
#include <QAudio>
#include <QBuffer>
#include <QByteArray>
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Messages.h"
#include "sound/WaveReader.h"
#include "sound/playback/SoundService.h"

class QAudioDevice;
class QAudioFormat;
class QAudioSink;

class TQtSoundService : public QObject, public TSoundService {
  Q_OBJECT
 public:
  explicit TQtSoundService(std::function<void()> OnCompleted);
  ~TQtSoundService() override;

  // The name is resolved against the current folder. The whole file is read
  // at once, so the service never holds it open; only a regular file is
  // read, and no more of it than a WAV file can hold.
  TOpenReply Open(const std::string& FileName) override;
  bool Close() override;
  bool Play() override;
  bool Pause() override;
  bool Resume() override;
  bool SeekToStart() override;

 private:
  TOpenReply Refuse(TMessage Why, const std::string& FileName);
  void Load(const TWaveData& Wave, const QAudioDevice& Device, const QAudioFormat& Format);
  void StopSink();
  void SinkStateChanged(QAudio::State State);

  std::function<void()> FOnCompleted;
  QByteArray FSamples;
  QBuffer FSource;
  std::unique_ptr<QAudioSink> FSink;
  // Counts the commands, so that a notice overtaken by one is dropped.
  std::uint64_t FCommandCount = 0;
};
