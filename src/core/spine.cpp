#include "core/spine.h"

#include "content/assets.h"
#include "content/content.h"
#include "core/options.h"
#include "intro/intro.h"
#include "music/music.h"
#include "platform/platform.h"
#include "platform/players.h"
#include "reader/reader.h"
#include "render/framebuffer.h"
#include "render/glyph_text.h"

namespace korvane::core {

bool openScreen() {
    // In a window its close button ends the program; full screen has no close button to offer.
    platform::setCloseRequestExits(programOptions.windowed);
    platform::setStartupMode(false, programOptions.windowed);
    platform::setWindowScale(programOptions.windowScale);
    if (!platform::openDisplay("KORVANE", render::SCREEN_WIDTH, render::SCREEN_HEIGHT)) return false;
    platform::pauseMilliseconds(WHEEL_SETUP_PAUSE_MS);
    platform::setWheel(1, 0);
    reader::takeWheelPosition();
    platform::pauseMilliseconds(WHEEL_SETUP_PAUSE_MS);
    return true;
}

namespace {
bool introTuneWillPlay() { return !programOptions.skipIntro && !programOptions.mute; }
}  // namespace

bool startUp() {
    // The SID player gets ready beside the set-up, but only for a tune that will play.
    if (introTuneWillPlay()) platform::warmUpSidPlayer();
    // The issue's tables, then the intro's, all before the display opens.
    content::loadIssue();
    intro::prepareIntroLogo();
    intro::prepareIntroFont();
    reader::resetReaderState();
    reader::openOnPage(programOptions.startPage);
    if (!openScreen()) return false;
    render::buildColourVariants();
    reader::decodeBackground();
    reader::loadPage(reader::reader.currentPage);
    platform::showSystemPointer(false);
    return true;
}

void finishStartUpWithReaderData() {
    render::buildColourVariants();
    reader::decodeBackground();
    reader::loadPage(reader::reader.currentPage);
}

// --- The intro's loop ----------------------------------------------------------------------------

namespace {
constexpr int SID_SONG_SELECTOR = 2;  // song 3 of 4, the tune's own start song
bool introTunePlaying = false;        // beginIntro started the SID tune
}  // namespace

void beginIntro(bool withTune) {
    intro::resetIntroScene();
    render::clearFramebuffer();  // later frames clear only the rows they drew
    introTunePlaying = withTune;
    if (!withTune) return;
    const content::EmbeddedBytes tune = content::issueAsset(content::ASSET_INTRO_SID);
    platform::startSidTune(tune.data, tune.size, SID_SONG_SELECTOR);
    platform::resumeSidTune();
}

bool introFrame() {
    // Both exits are tested before anything is drawn; Escape counts only as a new press.
    if (platform::isEscapePress(platform::keyState(platform::VK_ESCAPE)) || platform::mouseLeftDown()) return false;
    intro::composeIntroFrame();
    platform::presentFrame(render::Framebuffer);
    intro::clearIntroFrame();
    intro::pollHiddenSwitch();
    return true;
}

void endIntro() {
    if (introTunePlaying) platform::stopSidTune();
    introTunePlaying = false;
}

void runIntro(bool withTune) {
    beginIntro(withTune);
    while (introFrame()) {
    }
    endIntro();
}

// --- The hand-over and the reader's loop --------------------------------------------------------

void handOver() {
    platform::pauseMilliseconds(HANDOVER_PAUSE_MS);
    startReaderSound();
}

void startReaderSound() {
    // Muted, the reader starts with the sound switch off: its tab brings the tune.
    if (programOptions.mute)
        reader::startWithSoundOff();
    else
        music::startTune(music::currentTune);
}

namespace {
void (*betweenReaderFrames)() = nullptr;
}  // namespace

void setBetweenReaderFrames(void (*step)()) { betweenReaderFrames = step; }

bool readerFrame() {
    // Both exits are tested before anything is drawn; Escape counts only as a new press.
    if (platform::isEscapePress(platform::keyState(platform::VK_ESCAPE)) || reader::reader.quitRequested) return false;
    if (betweenReaderFrames) betweenReaderFrames();
    reader::composeReaderFrame();
    platform::presentFrame(render::Framebuffer);
    platform::pauseMilliseconds(READER_FRAME_SLEEP_MS);
    return true;
}

void runReader() {
    while (readerFrame()) {
    }
    platform::endProcess(0);
}

void runProgram() {
    if (!startUp()) platform::endProcess(-1);
    if (!programOptions.skipIntro) runIntro(introTuneWillPlay());
    handOver();
    runReader();
}

}  // namespace korvane::core
