#pragma once
// What the player asks of the service that plays its sound. The player keeps
// the state; the service only carries out one command at a time and says
// whether it accepted it.
#include <string>

struct TOpenReply {
  bool Accepted = true;
  std::string RefusalText;  // the service's own words; empty when it has none
};

class TSoundService {
 public:
  virtual ~TSoundService() = default;

  // Replaces any sound the service holds by the named file. After a refusal
  // it holds none.
  virtual TOpenReply Open(const std::string& FileName) = 0;
  // Stops and lets go of the sound and its file.
  virtual bool Close() = 0;
  // Starts playing at the current position and returns at once; the sound
  // plays on in the background.
  virtual bool Play() = 0;
  virtual bool Pause() = 0;
  virtual bool Resume() = 0;
  // Stops and goes back to the beginning.
  virtual bool SeekToStart() = 0;
};
