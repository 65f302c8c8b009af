// Placeholder players until the libxmp and libsidplayfp players on SDL audio are in: nothing sounds.
#include "platform/players.h"

int playModule(const uint8_t*, uint32_t, int) { return 0; }
void startSidTune(const uint8_t*, uint32_t, int) {}
void resumeSidTune() {}
void stopSidTune() {}
