/*
 * Turns a tune number into playModule calls, with content::TuneTable supplying the module.
 */
#include "music/music.h"

#include "content/content.h"
#include "platform/players.h"

namespace korvane::music {

int currentTune = 1;

void startTune(int tune) {
    // Stops before the range check, so a number outside 1..TUNE_COUNT leaves nothing playing.
    platform::playModule(nullptr, 0, 0);
    if (tune >= 1 && tune <= content::TUNE_COUNT)
        platform::playModule(content::TuneTable[tune].module, static_cast<uint32_t>(content::TuneTable[tune].size), 1);
}

void chooseTune(int tune) {
    currentTune = tune;
    startTune(tune);
}

void stopTune() { platform::playModule(nullptr, 0, 0); }

}  // namespace korvane::music
