#pragma once
#include <string_view>

// The part of a name from its last full stop to the end, when no folder
// separator comes after that full stop; empty when there is none.
std::string_view FileExtension(std::string_view FileName);

// True when the extension, A to Z lower-cased, is exactly ".png".
bool HasPngExtension(std::string_view FileName);

// True when the extension, A to Z lower-cased, is ".jpg" or ".jpeg".
bool HasJpegExtension(std::string_view FileName);
