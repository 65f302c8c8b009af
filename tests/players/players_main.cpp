// The players' tests end as the program does: the players stopped, then _Exit. A SID start sets
// its tune up on a detached thread, which may still be building a chip inside libsidplayfp when
// the last test returns; an ordinary exit would run the library's exit-time destructors under it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/players.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    int result = RUN_ALL_TESTS();
    korvane::platform::stopSidTune();
    korvane::platform::playModule(nullptr, 0, 0);
    std::fflush(nullptr);
    std::_Exit(result);
}
