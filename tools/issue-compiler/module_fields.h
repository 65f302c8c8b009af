// The fields of an XM module that the players read as settings: the song's speed and tempo, the
// order table, and each instrument's envelopes and samples. checkModuleFields runs on a module
// whose layout (header, patterns, instruments, sample data) is known to hold, and reports every
// field outside what the players take, by its byte offset and name, so that a player never has
// to refuse the tune on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The players' own ranges for the song's start: the loader refuses a speed above 31 and a tempo
// outside 32..255, and plays speed 0 as 6 without saying so. Speed and tempo changes in the
// patterns are the tune's own and are not limited here.
constexpr uint32_t MODULE_MIN_SPEED = 1, MODULE_MAX_SPEED = 31;
constexpr uint32_t MODULE_MIN_TEMPO = 32, MODULE_MAX_TEMPO = 255;

void checkModuleFields(const std::vector<uint8_t>& b, const std::function<void(size_t, const std::string&)>& fail);
