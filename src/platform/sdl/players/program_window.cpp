// The program's window as the players know it (platform/sdl/sdl_window.h).
#include <atomic>

#include "platform/sdl/sdl_window.h"

namespace korvane::platform {

namespace {
std::atomic<SDL_Window*> programWindow{nullptr};  // read by the audio side, set by the display side
}  // namespace

void setSdlProgramWindow(SDL_Window* window) { programWindow.store(window); }

SDL_Window* sdlProgramWindow() { return programWindow.load(); }

}  // namespace korvane::platform
