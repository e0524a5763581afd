#pragma once
// A SIMD inflate (ISA-L's igzip) for the image data's zlib stream, used where
// it is known to read the stream as zlib does; zlib stays the reference and
// takes over whatever this one rejects.
#include <cstddef>
#include <cstdint>
#include <memory>

struct inflate_state;

class TFastInflate {
 public:
  enum class TResult { More, End, Rejected };

  TFastInflate();
  ~TFastInflate();
  TFastInflate(const TFastInflate&) = delete;
  TFastInflate& operator=(const TFastInflate&) = delete;

  // Whether a stream with these first two bytes is one this inflate reads
  // exactly as zlib does: deflate with the full 32 KiB window, a valid header
  // check and no preset dictionary. A smaller window makes zlib's refusal of
  // a long distance depend on how its output is buffered, and a dictionary
  // is refused by the reader in zlib's own words.
  static bool ReadsLikeZlib(std::uint8_t Method, std::uint8_t Flags);

  // Inflates from In into Out, advancing both and reducing their counts.
  // End once the stream and its check value have been read; Rejected for
  // anything wrong in the stream, the check value included.
  TResult Inflate(const std::uint8_t*& In, std::size_t& InBytes, std::uint8_t*& Out,
                  std::size_t& OutBytes);

 private:
  std::unique_ptr<inflate_state> FState;
};
