#include "music/music.h"

#include "content/content.h"
#include "platform/players.h"

namespace korvane::music {

int currentTune = 1;

void startTune(int tune) {
    platform::playModule(nullptr, 0, 0);
    if (tune >= 1 && tune <= TUNE_COUNT)
        platform::playModule(TuneTable[tune].module, static_cast<uint32_t>(TuneTable[tune].size), 1);
}

void chooseTune(int tune) {
    currentTune = tune;
    startTune(tune);
}

void stopTune() { platform::playModule(nullptr, 0, 0); }

}  // namespace korvane::music
