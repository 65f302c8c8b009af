// What the browser's entry point sets on the web platform besides the common interface.
#pragma once

namespace korvane::platform {

// The test mode: the clock advances 1/60 s per presented frame from 0 and the time of day is fixed,
// as on the fake platform, so the canvas shows the headless renderer's frames.
void webSetTestMode(bool on);

// The program has ended: the page's events go to the next start, no longer to this one.
void webCloseDisplay();

}  // namespace korvane::platform
