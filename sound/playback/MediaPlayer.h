#pragma once
// The window's media player control: three buttons Play, Pause and Prev that
// play the decoded WAV file through the sound service.
#include <QWidget>

#include <string>

class TMediaPlayer : public QWidget {
  Q_OBJECT
 public:
  explicit TMediaPlayer(QWidget* Parent = nullptr);
  ~TMediaPlayer() override;  // closes an open sound

  // Only stores the name; nothing reaches the sound service.
  void SetFileName(const std::string& Name);
  const std::string& FileName() const;

  // Closes a sound still open, then opens FileName. A refusal raises
  // EMCIDeviceError and leaves the player closed with all buttons disabled.
  void Open();
  // Nothing when nothing is open; otherwise stops, releases the file and
  // disables all buttons. A refused close is silent.
  void Close();

  bool IsOpen() const;

 private:
  std::string FFileName;
  bool FOpen = false;
};
