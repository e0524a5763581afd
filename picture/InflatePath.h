#pragma once
// How the reader inflates the image data: Fast through ISA-L for as long as
// the stream is one it reads exactly as zlib does, Zlib through zlib alone,
// the reference that the fast way is held against.
enum class TInflatePath { Fast, Zlib };
