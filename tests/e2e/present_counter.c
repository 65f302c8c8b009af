/* Test instrumentation, preloaded into the real program by the end-to-end tests: counts the frames
 * the program presents (calls of SDL_RenderPresent) and keeps the count in the file named by
 * KORVANE_PRESENT_COUNT_FILE, rewritten at offset 0 after every frame. The program itself is
 * unchanged. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef void (*PresentFunction)(void*);

void SDL_RenderPresent(void* renderer) {
    static PresentFunction real;
    static int fd = -2;
    static unsigned long count;
    if (!real) real = (PresentFunction)dlsym(RTLD_NEXT, "SDL_RenderPresent");
    if (fd == -2) {
        const char* path = getenv("KORVANE_PRESENT_COUNT_FILE");
        fd = path ? open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
    }
    real(renderer);
    ++count;
    if (fd >= 0) {
        char text[32];
        int n = snprintf(text, sizeof text, "%020lu\n", count);
        if (pwrite(fd, text, (size_t)n, 0) != n) {
            close(fd);
            fd = -1;
        }
    }
}
