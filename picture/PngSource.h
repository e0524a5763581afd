#pragma once
// Where the reader's bytes come from: a file, read in large pieces, or bytes
// already in memory.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/FileHandle.h"
#include "platform/Memory.h"

class TPngSource {
 public:
  virtual ~TPngSource() = default;
  // The bytes available now without waiting for more; empty at the end.
  virtual std::span<const std::uint8_t> Peek() = 0;
  virtual void Consume(std::size_t Bytes) = 0;
  // Bytes not yet consumed, or UINT64_MAX when that cannot be known.
  virtual std::uint64_t Remaining() const = 0;

  // Whether the bytes can be read again from the first, and going back there.
  virtual bool CanRewind() const = 0;
  virtual void Rewind() = 0;

  // Copies up to Count bytes; fewer only at the end.
  std::size_t Read(std::uint8_t* To, std::size_t Count);
};

class TMemorySource final : public TPngSource {
 public:
  explicit TMemorySource(std::span<const std::uint8_t> Bytes) : FAll(Bytes), FBytes(Bytes) {}
  std::span<const std::uint8_t> Peek() override { return FBytes; }
  void Consume(std::size_t Bytes) override { FBytes = FBytes.subspan(Bytes); }
  std::uint64_t Remaining() const override { return FBytes.size(); }
  bool CanRewind() const override { return true; }
  void Rewind() override { FBytes = FAll; }

 private:
  std::span<const std::uint8_t> FAll, FBytes;
};

class TFileSource final : public TPngSource {
 public:
  // Raises EFOpenError ("Cannot open file %s" with FileName) when the file
  // cannot be opened for reading or is a folder.
  explicit TFileSource(const std::string& FileName);

  std::span<const std::uint8_t> Peek() override;
  void Consume(std::size_t Bytes) override;
  std::uint64_t Remaining() const override;
  // Only a regular file can be read again.
  bool CanRewind() const override { return FSize != UINT64_MAX; }
  void Rewind() override;

 private:
  TFileHandle FHandle;
  std::uint64_t FSize = UINT64_MAX;  // a regular file's size
  std::uint64_t FConsumed = 0;
  TLargeByteVector FBuffer;
  std::size_t FStart = 0, FEnd = 0;  // the unconsumed part of FBuffer
};
