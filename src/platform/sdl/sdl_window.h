// For the SDL platform's own files and its players: the program's window (null before
// openDisplay), e.g. as the parent of a message box. The players keep it; the platform names it
// when it opens the display, so the players need nothing of the platform.
#pragma once

struct SDL_Window;

namespace korvane::platform {

void setSdlProgramWindow(SDL_Window* window);
SDL_Window* sdlProgramWindow();

}  // namespace korvane::platform
