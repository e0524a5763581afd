#pragma once
// The output file's name, made from the picture's path: its bare name,
// A to Z lower-cased, the four characters of its ".png" extension replaced
// by ".wav".
#include <string>
#include <string_view>

std::string WaveFileNameFor(std::string_view PicturePath);
