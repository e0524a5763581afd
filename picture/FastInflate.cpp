/*
 * Runs ISA-L's inflate over a zlib stream that may arrive in pieces. The decoder's state lives in
 * FState from one Inflate call to the next and is set up only in the constructor, so an object
 * serves one stream.
 */
#include "picture/FastInflate.h"

#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <limits>

#include "picture/VectorState.h"

TFastInflate::TFastInflate() : FState(std::make_unique<inflate_state>()) {
  isal_inflate_init(FState.get());
  // With this flag ISA-L parses the zlib header and verifies the trailing check value itself, so
  // the stream is fed from its first byte.
  FState->crc_flag = ISAL_ZLIB;
}

TFastInflate::~TFastInflate() = default;

bool TFastInflate::ReadsLikeZlib(std::uint8_t Method, std::uint8_t Flags) {
  constexpr std::uint8_t DeflateWith32KiBWindow = 0x78;
  constexpr std::uint8_t PresetDictionary = 0x20;
  // For example 0x78 0x9C passes: 120 * 256 + 156 = 30876 = 31 * 996, and bit 0x20 is clear.
  return Method == DeflateWith32KiBWindow && (Method * 256u + Flags) % 31 == 0 &&
         (Flags & PresetDictionary) == 0;
}

TFastInflate::TResult TFastInflate::Inflate(const std::uint8_t*& In, std::size_t& InBytes,
                                            std::uint8_t*& Out, std::size_t& OutBytes) {
  // ISA-L counts in 32 bits; a longer buffer is handed over in part and the rest stays in the
  // caller's counts.
  constexpr std::size_t MostPerCall = std::numeric_limits<std::uint32_t>::max();
  inflate_state& State = *FState;
  State.next_in = const_cast<std::uint8_t*>(In);
  State.avail_in = static_cast<std::uint32_t>(std::min(InBytes, MostPerCall));
  State.next_out = Out;
  State.avail_out = static_cast<std::uint32_t>(std::min(OutBytes, MostPerCall));
  const std::uint32_t InGiven = State.avail_in, OutGiven = State.avail_out;
  const int Code = isal_inflate(&State);
  ClearUpperVectorHalves();
  In += InGiven - State.avail_in;
  InBytes -= InGiven - State.avail_in;
  Out += OutGiven - State.avail_out;
  OutBytes -= OutGiven - State.avail_out;
  if (Code != ISAL_DECOMP_OK) return TResult::Rejected;
  return State.block_state == ISAL_BLOCK_FINISH ? TResult::End : TResult::More;
}
