#pragma once
// The output file's name, made from the picture's path: its bare name,
// A to Z lower-cased, the four characters of its ".png" extension (or the
// ExtensionLength characters of another picture's) replaced by ".wav".
#include <cstddef>
#include <string>
#include <string_view>

std::string WaveFileNameFor(std::string_view PicturePath, std::size_t ExtensionLength = 4);
