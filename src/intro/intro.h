// The intro: raster bars, logo, five lines in the big font, the sine scroller and the SID tune.
#pragma once

void prepareIntroLogo();
void prepareIntroFont();

void beginIntro(bool withTune = true);  // starts the SID tune and lets it play (unless muted)
bool introFrame();  // one pass of the intro loop; false when Escape or the left button ends it
void endIntro();    // stops the SID tune
void runIntro(bool withTune = true);    // beginIntro, introFrame until it ends, endIntro
