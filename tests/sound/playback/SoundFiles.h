#pragma once
// Helpers of the playback tests: the test folder, WAV files made by code, and
// waiting on the event loop with a time limit.
#include <chrono>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "tests/support/TempFolder.h"

constexpr std::uint8_t SilentSample = 128;

// SilentCount silent samples, then Count samples of a pseudo-random sequence
// that never repeats a short run and never takes the silent value, so that
// every played byte can be told from silence and found in place.
std::vector<std::uint8_t> MarkedSound(std::size_t SilentCount, std::size_t Count);

// An 8-bit mono 22,050 Hz WAV file written by the system's own WAV writer;
// its header holds whole seconds, so Samples must too.
void WriteDecodedWave(const std::string& Name, std::span<const std::uint8_t> Samples);

void WriteBytes(const std::string& Name, std::span<const std::uint8_t> Bytes);

// Runs the event loop until Done() holds or the time is up; says which.
bool WaitFor(const std::function<bool()>& Done, std::chrono::milliseconds Limit);
// Runs the event loop for a while.
void RunEventsFor(std::chrono::milliseconds Time);
