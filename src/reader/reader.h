// The reader screen's per-frame operations, in the order the reader loop calls them, and the
// start-up operations of the page viewer and the background.
#pragma once

void decodeBackground();
void loadPage(int page);

void drawBackground();
void drawScrollThumb();
void pollReaderKeys();
void drawPage(int firstLine);
void drawTransition();
void drawHighlights();
void drawTicker();
void drawStatusPanel();
void updateMenu();

extern int currentPage;
extern int colourPhase;
extern int scrollLine;
extern int transitionState;
extern int quitRequested;
extern int previousWheel;
