// The two music players: the XM module player and the PSID tune player. Both own their audio output;
// the main thread only starts and stops them.
#pragma once

#include <cstdint>

namespace korvane::platform {

// Every start of a player fades its output in from silence, every stop fades it out to silence
// before the output closes, so that no tune begins or ends mid-waveform (a click). The SID output
// fades in over longer: the emulated chip's output settles from its power-on offset meanwhile. Both
// editions of the program use these lengths.
constexpr int MODULE_FADE_IN_MS = 10;
constexpr int MODULE_FADE_OUT_MS = 15;
constexpr int SID_FADE_IN_MS = 100;
constexpr int SID_FADE_OUT_MS = 15;
// The SID output passes a one-pole high-pass at this corner (a DC blocker): what remains of the
// chip's offset never reaches the speaker.
constexpr double SID_DC_BLOCK_HZ = 10.0;
// The SID output's gain after the DC blocker (+2.5 dB): the emulated chip at full volume sits about
// 6 LU under the modules, so the intro tune is raised to the loudness of the reader's first tune,
// which follows it at the hand-over (within 1 LU of its whole pass, its opening bars within 2 LU),
// with its peaks well below full scale. The web edition's recording of the tune is made by the same
// player, so both editions play it at this gain; the player tests measure both tunes and print the
// gain that would match them.
constexpr double SID_OUTPUT_GAIN = 1.33;

// Stops what plays, then (source 1) plays the XM image from memory, looping forever at the module's
// restart position. playModule(nullptr, 0, 0) only stops. Non-zero on success, 0 when the audio output
// cannot be opened or the image is not a valid module. Stopping is synchronous.
int playModule(const uint8_t* image, uint32_t size, int source);

// Copies what it needs out of the PSID image, initialises the song (selector 0-based, as the tune's
// init routine receives it), opens the output paused.
void startSidTune(const uint8_t* image, uint32_t size, int songSelector);
void resumeSidTune();  // lets the paused output run
// The SID tune will be started soon: a player that needs long to get ready for it (the SDL one builds
// its emulation's tables, about half a second of work) begins now, beside the program's own set-up.
// Called at most once, at start-up, and only when the tune will play.
void warmUpSidPlayer();
void stopSidTune();    // stops refilling, fades the sound out and closes the output

}  // namespace korvane::platform
