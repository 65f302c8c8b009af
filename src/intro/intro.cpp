#include "intro/intro.h"

#include "content/assets.h"
#include "platform/platform.h"
#include "platform/players.h"
#include "render/framebuffer.h"

void prepareIntroLogo() {}
void prepareIntroFont() {}

void beginIntro() {
    startSidTune(IntroSidTune.data, IntroSidTune.size, 2);
    resumeSidTune();
}

bool introFrame() {
    if (keyState(VK_ESCAPE) == static_cast<int16_t>(0x8001) || mouseLeftDown()) return false;
    presentFrame(Framebuffer);
    clearFramebuffer();
    return true;
}

void endIntro() { stopSidTune(); }

void runIntro() {
    beginIntro();
    while (introFrame()) {
    }
    endIntro();
}
