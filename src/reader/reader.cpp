#include "reader/reader.h"

#include "content/content.h"

int currentPage = 1;
int colourPhase = 0;
int scrollLine = 0;
int transitionState = 0;
int quitRequested = 0;
int previousWheel = 0;

void loadPage(int) {}
void drawScrollThumb() {}
void pollReaderKeys() {}
void drawPage(int) {}
void drawTransition() {}
void drawHighlights() {}
void drawTicker() {}
void drawStatusPanel() {}
void updateMenu() {}
