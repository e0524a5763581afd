#pragma once
// An open file descriptor owned by one object: closed when the object goes,
// however its owner's construction or work ends.
#include <unistd.h>

#include <utility>

class TFileHandle {
 public:
  TFileHandle() = default;
  explicit TFileHandle(int Handle) : FHandle(Handle) {}
  TFileHandle(TFileHandle&& Other) noexcept : FHandle(std::exchange(Other.FHandle, -1)) {}
  TFileHandle& operator=(TFileHandle&& Other) noexcept {
    std::swap(FHandle, Other.FHandle);
    return *this;
  }
  ~TFileHandle() {
    if (FHandle >= 0) ::close(FHandle);
  }

  int Get() const { return FHandle; }
  bool IsOpen() const { return FHandle >= 0; }

  // Closes now, reporting what close says: for a written file its last
  // chance to report a failed write.
  bool Close() { return ::close(std::exchange(FHandle, -1)) == 0; }

 private:
  int FHandle = -1;
};
