// The panel in the upper middle: the issue heading, the page viewed, the music playing (or that
// sound is off) and the local time, in the transparent variants over the pictured panel.
#pragma once

namespace korvane::reader {

void drawStatusPanel();

}  // namespace korvane::reader
