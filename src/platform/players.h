// The two music players: the XM module player and the PSID tune player. Both own their audio output;
// the main thread only starts and stops them.
#pragma once

#include <cstdint>

// Stops what plays, then (source 1) plays the XM image from memory, looping forever at the module's
// restart position. playModule(nullptr, 0, 0) only stops. Non-zero on success, 0 when the audio output
// cannot be opened or the image is not a valid module. Stopping is synchronous.
int playModule(const uint8_t* image, uint32_t size, int source);

// Copies what it needs out of the PSID image, initialises the song (selector 0-based, as the tune's
// init routine receives it), opens the output paused.
void startSidTune(const uint8_t* image, uint32_t size, int songSelector);
void resumeSidTune();  // lets the paused output run
void stopSidTune();    // stops refilling, cuts the sound and closes the output
