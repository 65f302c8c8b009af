/* Waits until a pixel of the X screen has the given colour, then prints the time (nanoseconds of
 * CLOCK_REALTIME, as `date +%s%N` gives it). For the figure "exec to first frame" of a program
 * whose presents cannot be counted from inside, such as a Windows program under Wine.
 *
 *   korvane-first-pixel X Y RRGGBB TIMEOUT_SECONDS
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static long long nowNs(int clock) {
    struct timespec t;
    clock_gettime(clock, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

int main(int argc, char** argv) {
    if (argc != 5) {
        fprintf(stderr, "usage: korvane-first-pixel X Y RRGGBB TIMEOUT_SECONDS\n");
        return 2;
    }
    const int x = atoi(argv[1]), y = atoi(argv[2]);
    const unsigned long want = strtoul(argv[3], NULL, 16);
    const long long deadline = nowNs(CLOCK_MONOTONIC) + (long long)(atof(argv[4]) * 1e9);
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "korvane-first-pixel: no display\n");
        return 2;
    }
    Window root = DefaultRootWindow(display);
    const struct timespec pause = {0, 500000};
    while (nowNs(CLOCK_MONOTONIC) < deadline) {
        XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
        if (image) {
            const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
            XDestroyImage(image);
            if (pixel == want) {
                printf("%lld\n", nowNs(CLOCK_REALTIME));
                return 0;
            }
        }
        nanosleep(&pause, NULL);
    }
    return 1;
}
