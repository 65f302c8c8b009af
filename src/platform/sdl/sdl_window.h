// For the SDL platform's own files: the program's window (null before openDisplay), e.g. as the
// parent of a message box.
#pragma once

struct SDL_Window;
SDL_Window* sdlProgramWindow();
