// The intro: raster bars, logo, five lines in the big font, the sine scroller. Start-up prepares
// its tables; the intro's loop (core/spine.h) starts a fresh scene and then, every frame, composes
// it, presents it, clears it and polls the hidden switch.
#pragma once

namespace korvane::intro {

void prepareIntroLogo();
void prepareIntroFont();

void resetIntroScene();    // the scene's start values (intro_scene.h), with the normal texts
// Every intro frame's drawing before it is presented: bar motion, bands, logo and text, scroller.
void composeIntroFrame();
// After presenting: clears the rows the frame drew in, which leaves the frame all black again.
void clearIntroFrame();
void pollHiddenSwitch();   // J + Q + X: alternative texts and logo, scroller from the start

}  // namespace korvane::intro
