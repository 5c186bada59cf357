/*
 * Asks the X server for the one pixel at the middle of the current GL window and scales its red,
 * green and blue bytes to 0..1, with alpha fixed at 1.
 */
#include "tests/runtime/shown_colour.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace lw {

Vec4 ShownAtWindowCentre() {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo fails unless the caller has filled in the version first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(SDL_GL_GetCurrentWindow(), &info) || info.subsystem != SDL_SYSWM_X11) return Vec4(-1);
    Display* display = info.info.x11.display;
    const Window window = info.info.x11.window;
    XWindowAttributes size;
    if (!XGetWindowAttributes(display, window, &size)) return Vec4(-1);
    XImage* image = XGetImage(display, window, size.width / 2, size.height / 2, 1, 1, AllPlanes, ZPixmap);
    if (!image) return Vec4(-1);
    const unsigned long p = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return {float((p >> 16) & 255) / 255.0f, float((p >> 8) & 255) / 255.0f, float(p & 255) / 255.0f, 1.0f};
}

}  // namespace lw
