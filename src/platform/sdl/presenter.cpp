// Presenting the frame. Where GL is a GPU, SDL's accelerated renderer scales it (nearest to the next
// whole multiple, then linearly to the screen, so pixels stay crisp). Everywhere else (no GPU, or a
// software rasterizer such as llvmpipe in Xvfb, virtual machines and remote desktops, where a GL
// renderer costs ten times more than the picture) the frame goes straight into the window's own
// surface, shared with the X server: scaled once by our sharp scaler into the target rectangle, the
// black bars drawn once per layout, and only the rows that changed since the last frame scaled and
// sent. The two give the same picture. On Windows the renderer (Direct3D) is the normal path and
// the window surface the fallback.
#include "platform/sdl/presenter.h"

#include <SDL.h>
#ifndef _WIN32
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/frame_scaler.h"
#include "platform/platform.h"

namespace korvane::platform {

namespace {

// --- Is there a GPU? ---------------------------------------------------------------------------
// Asking GL loads the driver (for Mesa's llvmpipe 43 MB of LLVM, a worker thread per core and a
// shader cache written under the home folder) and none of it can be unloaded again. So a machine
// without a GPU device node is taken as having no GPU without asking, and elsewhere a child process
// asks and ends, taking the driver with it. On Windows every display has a Direct3D driver of its
// own: the renderer is taken without asking.

#ifndef _WIN32
int probeAnswer = -1;  // read end of the child's answer, -1 when no child was started
pid_t probeChild = -1;
constexpr int PROBE_TIMEOUT_MS = 3000;

bool gpuDeviceExists() {
    DIR* dri = opendir("/dev/dri");
    if (!dri) return false;
    bool found = false;
    while (dirent* entry = readdir(dri))
        if (std::strncmp(entry->d_name, "renderD", 7) == 0) found = true;
    closedir(dri);
    return found;
}

// In the child: true when GL's renderer is a GPU's.
bool glRunsOnGpu() {
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) return false;
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!window) return false;
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = glGetString ? glGetString(0x1F01 /* GL_RENDERER */) : nullptr;
    if (!name) return false;
    const char* text = reinterpret_cast<const char*>(name);
    return !(std::strstr(text, "llvmpipe") || std::strstr(text, "softpipe") || std::strstr(text, "Software"));
}

bool gpuAnswered() {
    if (probeAnswer < 0) return false;
    char answer = 0;
    pollfd wait{probeAnswer, POLLIN, 0};
    bool got = poll(&wait, 1, PROBE_TIMEOUT_MS) == 1 && read(probeAnswer, &answer, 1) == 1;
    close(probeAnswer);
    probeAnswer = -1;
    if (!got) kill(probeChild, SIGKILL);
    while (waitpid(probeChild, nullptr, 0) < 0 && errno == EINTR) {
    }
    return got && answer == 'g';
}
#else
bool gpuAnswered() { return true; }
#endif

// KORVANE_PRESENTER=renderer or =surface takes that path whatever the machine has (for tests and
// for a driver that misbehaves); any other value, or none, leaves the choice to the program.
enum class Forced { None, Renderer, Surface };
Forced forcedPresenter() {
    const char* asked = SDL_getenv("KORVANE_PRESENTER");
    if (!asked) return Forced::None;
    if (std::strcmp(asked, "renderer") == 0) return Forced::Renderer;
    if (std::strcmp(asked, "surface") == 0) return Forced::Surface;
    return Forced::None;
}

// --- The layout ----------------------------------------------------------------------------------

SDL_Window* window = nullptr;
int frameWidth = 0, frameHeight = 0;  // the frame's size, as openDisplay was given it
SDL_Rect target = {0, 0, 0, 0};       // where the frame lands, window pixels

// The frame fills the output with its aspect kept, centred.
SDL_Rect targetFor(int outW, int outH) {
    double scale = std::min(static_cast<double>(outW) / frameWidth, static_cast<double>(outH) / frameHeight);
    int w = std::max(1, static_cast<int>(std::lround(frameWidth * scale)));
    int h = std::max(1, static_cast<int>(std::lround(frameHeight * scale)));
    return {(outW - w) / 2, (outH - h) / 2, w, h};
}

// --- Through SDL's renderer (a GPU) ----------------------------------------------------------------

struct RendererPath {
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* frame = nullptr;      // frame-sized, updated every frame
    SDL_Texture* prescaled = nullptr;  // k times the frame's size, nearest, scaled linearly to the screen
    int prescale = 0;
};
RendererPath gpu;

// A whole-number scale is shown nearest-neighbour; any other goes through a nearest prescale to
// the next whole multiple and a linear scale down.
void layOutRenderer() {
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(gpu.renderer, &outW, &outH) != 0 || outW <= 0 || outH <= 0) return;
    target = targetFor(outW, outH);
    double scale = static_cast<double>(target.w) / frameWidth;
    bool whole = target.w % frameWidth == 0 && target.h % frameHeight == 0 &&
                 target.w / frameWidth == target.h / frameHeight;
    int wanted = whole ? 0 : std::max(1, static_cast<int>(std::ceil(scale)));
    if (wanted == gpu.prescale) return;
    if (gpu.prescaled) SDL_DestroyTexture(gpu.prescaled);
    gpu.prescaled = nullptr;
    gpu.prescale = 0;
    if (wanted == 0) return;
    gpu.prescaled = SDL_CreateTexture(gpu.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                      frameWidth * wanted, frameHeight * wanted);
    if (!gpu.prescaled) return;  // falls back to a plain nearest scale
    SDL_SetTextureScaleMode(gpu.prescaled, SDL_ScaleModeLinear);
    gpu.prescale = wanted;
}

bool openRenderer(Uint32 flags) {
#ifndef _WIN32
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
#endif
    gpu.renderer = SDL_CreateRenderer(window, -1, flags);
    if (!gpu.renderer) return false;
    gpu.frame = SDL_CreateTexture(gpu.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, frameWidth,
                                  frameHeight);
    if (!gpu.frame) {
        SDL_DestroyRenderer(gpu.renderer);
        gpu.renderer = nullptr;
        return false;
    }
    SDL_SetTextureScaleMode(gpu.frame, SDL_ScaleModeNearest);
    layOutRenderer();
    return true;
}

bool presentThroughRenderer(const uint32_t* frame) {
    bool ok = SDL_UpdateTexture(gpu.frame, nullptr, frame, frameWidth * 4) == 0;
    SDL_SetRenderDrawColor(gpu.renderer, 0, 0, 0, 255);
    SDL_RenderClear(gpu.renderer);
    if (gpu.prescaled) {
        SDL_SetRenderTarget(gpu.renderer, gpu.prescaled);
        SDL_RenderCopy(gpu.renderer, gpu.frame, nullptr, nullptr);
        SDL_SetRenderTarget(gpu.renderer, nullptr);
        SDL_RenderCopy(gpu.renderer, gpu.prescaled, nullptr, &target);
    } else {
        SDL_RenderCopy(gpu.renderer, gpu.frame, nullptr, &target);
    }
    SDL_RenderPresent(gpu.renderer);
    return ok;
}

// --- Straight into the window surface --------------------------------------------------------------

struct SurfacePath {
    SDL_Surface* surface = nullptr;  // the window's, valid until the window changes size
    int width = 0, height = 0;
    SharpScaler scaler;
    FrameDamage damage{0, 0};  // made frame-sized when the path opens
    bool redrawAll = true;
    std::vector<SDL_Rect> rects;
};
SurfacePath soft;

// The pixel layouts the frame can be written in as it is (the fourth byte is ignored).
bool takesFramePixels(const SDL_Surface* s) {
    const SDL_PixelFormat* f = s->format;
    return f->BytesPerPixel == 4 && f->Rmask == 0x00FF0000 && f->Gmask == 0x0000FF00 && f->Bmask == 0x000000FF;
}

void layOutSurface(SDL_Surface* s) {
    soft.surface = s;
    soft.width = s->w;
    soft.height = s->h;
    target = targetFor(s->w, s->h);
    soft.scaler.setLayout(frameWidth, frameHeight, target.w, target.h);
    SDL_FillRect(s, nullptr, 0);  // the bars, and the frame's place until it is drawn
    soft.redrawAll = true;
}

uint32_t* targetRow(int row) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(soft.surface->pixels) +
                                       static_cast<ptrdiff_t>(target.y + row) * soft.surface->pitch) +
           target.x;
}

// At 1:1 the surface holds the previous frame itself: compare with it and copy what differs.
void copyChangedBands(const uint32_t* frame) {
    constexpr int band = FrameDamage::BAND_ROWS;
    const size_t rowBytes = frameWidth * sizeof(uint32_t);
    for (int y = 0; y < frameHeight; y += band) {
        const int end = std::min(frameHeight, y + band);
        bool changed = false;
        for (int r = y; r < end && !changed; ++r) changed = std::memcmp(targetRow(r), frame + r * frameWidth, rowBytes) != 0;
        if (!changed) continue;
        for (int r = y; r < end; ++r) std::memcpy(targetRow(r), frame + r * frameWidth, rowBytes);
        if (!soft.rects.empty() && soft.rects.back().y + soft.rects.back().h == target.y + y)
            soft.rects.back().h += end - y;
        else
            soft.rects.push_back({target.x, target.y + y, target.w, end - y});
    }
}

void scaleChangedBands(const uint32_t* frame) {
    const ptrdiff_t pitch = soft.surface->pitch / static_cast<int>(sizeof(uint32_t));
    uint32_t* origin = targetRow(0);
    for (const auto& run : soft.damage.update(frame)) {
        int first = 0, end = 0;
        soft.scaler.targetRowsFor(run.first, run.second, &first, &end);
        // Rows blended from two bands may already be done by the run above.
        if (!soft.rects.empty()) first = std::max(first, soft.rects.back().y + soft.rects.back().h - target.y);
        if (first >= end) continue;
        soft.scaler.scaleRows(frame, first, end, origin, pitch);
        if (!soft.rects.empty() && soft.rects.back().y + soft.rects.back().h == target.y + first)
            soft.rects.back().h += end - first;
        else
            soft.rects.push_back({target.x, target.y + first, target.w, end - first});
    }
}

bool presentToSurface(const uint32_t* frame) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (!s || !takesFramePixels(s)) return false;
    if (s != soft.surface || s->w != soft.width || s->h != soft.height) layOutSurface(s);
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    soft.rects.clear();
    const bool oneToOne = target.w == frameWidth && target.h == frameHeight;
    if (soft.redrawAll) {
        soft.damage.invalidate();
        if (oneToOne)
            for (int r = 0; r < frameHeight; ++r)
                std::memcpy(targetRow(r), frame + r * frameWidth, frameWidth * sizeof(uint32_t));
        else
            scaleChangedBands(frame);
    } else if (oneToOne) {
        copyChangedBands(frame);
    } else {
        scaleChangedBands(frame);
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    // One update per frame, also when nothing changed: the frame is shown all the same.
    int status = 0;
    if (soft.redrawAll)
        status = SDL_UpdateWindowSurface(window);
    else
        status = SDL_UpdateWindowSurfaceRects(window, soft.rects.data(), static_cast<int>(soft.rects.size()));
    soft.redrawAll = false;
    return status == 0;
}

bool openSurface() {
    // Without this SDL puts a GL texture behind the window surface, and with it all of GL.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (!s || !takesFramePixels(s)) return false;
    soft.damage = FrameDamage(frameWidth, frameHeight);
    layOutSurface(s);
    return true;
}

}  // namespace

void startGpuProbe() {
#ifndef _WIN32
    if (forcedPresenter() != Forced::None) return;
    if (probeAnswer >= 0 || !gpuDeviceExists()) return;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const char answer = glRunsOnGpu() ? 'g' : 's';
        ssize_t written = write(fds[1], &answer, 1);
        _exit(written == 1 ? 0 : 1);
    }
    close(fds[1]);
    if (child < 0) {
        close(fds[0]);
        return;
    }
    probeAnswer = fds[0];
    probeChild = child;
#endif
}

bool openPresenter(SDL_Window* programWindow, int width, int height) {
    window = programWindow;
    frameWidth = width;
    frameHeight = height;
    target = {0, 0, width, height};
    const Forced forced = forcedPresenter();
    if (forced == Forced::Renderer) return openRenderer(SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (forced == Forced::Surface) return openSurface();
    if (gpuAnswered() && openRenderer(SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)) return true;
    if (openSurface()) return true;
    // A surface in some other pixel layout: SDL's software renderer converts.
    return openRenderer(SDL_RENDERER_SOFTWARE);
}

void presenterWindowResized() {
    if (gpu.renderer) layOutRenderer();
    // The surface path notices the new surface at the next frame.
}

void presenterWindowExposed() { soft.redrawAll = true; }

bool presentOnScreen(const uint32_t* frame) {
    return gpu.renderer ? presentThroughRenderer(frame) : presentToSurface(frame);
}

void presenterFrameCoordinates(int wx, int wy, int* fx, int* fy) {
    const SDL_Rect& t = target;
    double x = t.w > 0 ? std::floor((wx - t.x) * static_cast<double>(frameWidth) / t.w) : wx;
    double y = t.h > 0 ? std::floor((wy - t.y) * static_cast<double>(frameHeight) / t.h) : wy;
    *fx = static_cast<int>(std::clamp(x, 0.0, frameWidth - 1.0));
    *fy = static_cast<int>(std::clamp(y, 0.0, frameHeight - 1.0));
}

bool presenterShowsFrameAt(int wx, int wy) {
    return wx >= target.x && wx < target.x + target.w && wy >= target.y && wy < target.y + target.h;
}

}  // namespace korvane::platform
