// For the SDL platform's own files: how the frame reaches the window. Where OpenGL is a
// GPU, through SDL's accelerated renderer; where it is a software rasterizer (or there is none),
// straight into the window's own surface with our sharp scaler, sending only the rows that changed.
#pragma once

#include <cstdint>

struct SDL_Window;

namespace korvane::platform {

// Asks, before SDL starts, whether OpenGL here runs on a GPU. Call it while the process has no
// other thread: where a GPU device exists, the question is asked in a short-lived child process,
// so none of the GL driver's threads, memory or files stay in the program.
void startGpuProbe();

// Sets up presenting width x height frames to the window (made without SDL_WINDOW_OPENGL); false
// when nothing works.
bool openPresenter(SDL_Window* window, int width, int height);

// The window changed size, or parts of it must be drawn again.
void presenterWindowResized();
void presenterWindowExposed();

// Shows one frame (frame-sized, 0x00RRGGBB); false when it could not be written.
bool presentOnScreen(const uint32_t* frame);

// Window pixels to frame pixels, clamped to the frame in the black bars.
void presenterFrameCoordinates(int wx, int wy, int* fx, int* fy);
// Whether window pixel (wx, wy) shows the frame (not a bar around it).
bool presenterShowsFrameAt(int wx, int wy);

}  // namespace korvane::platform
