/* Test instrumentation, preloaded into the real program by the end-to-end tests: counts the frames
 * the program presents, on whichever path it presents them (SDL_RenderPresent through a renderer,
 * SDL_UpdateWindowSurface or SDL_UpdateWindowSurfaceRects straight to the window), and keeps the
 * count in the file named by KORVANE_PRESENT_COUNT_FILE, rewritten at offset 0 after every frame.
 * When KORVANE_FIRST_PRESENT_FILE is set, the wall-clock time of the first frame (nanoseconds since
 * the epoch) is written there once, so a test can time exec to the first frame. The program itself
 * is unchanged. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static int countFd = -2;
static unsigned long count;

static void writeFirstPresentTime(void) {
    const char* path = getenv("KORVANE_FIRST_PRESENT_FILE");
    if (!path) return;
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    char text[32];
    int n = snprintf(text, sizeof text, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    if (write(fd, text, (size_t)n) != n) { /* the test then finds no time and says so */ }
    close(fd);
}

static void countFrame(void) {
    if (count == 0) writeFirstPresentTime();
    if (countFd == -2) {
        const char* path = getenv("KORVANE_PRESENT_COUNT_FILE");
        countFd = path ? open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
    }
    ++count;
    if (countFd >= 0) {
        char text[32];
        int n = snprintf(text, sizeof text, "%020lu\n", count);
        if (pwrite(countFd, text, (size_t)n, 0) != n) {
            close(countFd);
            countFd = -1;
        }
    }
}

static void* realFunction(const char* name) { return dlsym(RTLD_NEXT, name); }

void SDL_RenderPresent(void* renderer) {
    static void (*real)(void*);
    if (!real) real = (void (*)(void*))realFunction("SDL_RenderPresent");
    real(renderer);
    countFrame();
}

int SDL_UpdateWindowSurface(void* window) {
    static int (*real)(void*);
    if (!real) real = (int (*)(void*))realFunction("SDL_UpdateWindowSurface");
    int result = real(window);
    countFrame();
    return result;
}

int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int numrects) {
    static int (*real)(void*, const void*, int);
    if (!real) real = (int (*)(void*, const void*, int))realFunction("SDL_UpdateWindowSurfaceRects");
    int result = real(window, rects, numrects);
    countFrame();
    return result;
}
