// The reader's music: one of the four XM tunes plays at a time.
#pragma once

namespace korvane::music {

extern int currentTune;  // 1..4, set by chooseTune

void chooseTune(int tune);  // the tune buttons' choice: currentTune = tune, then startTune(tune)
void startTune(int tune);  // stops what plays, then starts tune 1..4 from its beginning
void stopTune();

}  // namespace korvane::music
