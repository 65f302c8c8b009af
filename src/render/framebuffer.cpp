#include "render/framebuffer.h"

#include <cstring>

uint32_t Framebuffer[SCREEN_PIXELS];

void clearFramebuffer() { std::memset(Framebuffer, 0, sizeof Framebuffer); }
