/* Test instrumentation for the end-to-end tests: prints how many pixels of the X server's current
 * pointer image are not fully transparent (0 while a program has hidden the pointer over its
 * window). Reads DISPLAY. */
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <stdio.h>

int main(void) {
    Display* display = XOpenDisplay(NULL);
    if (!display) return 1;
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (!image) return 1;
    unsigned long opaque = 0;
    for (unsigned long i = 0; i < (unsigned long)image->width * image->height; ++i)
        if (image->pixels[i] >> 24) ++opaque;
    printf("%lu\n", opaque);
    XFree(image);
    XCloseDisplay(display);
    return 0;
}
