/*
 * Reads a window's X11 size hints through SDL's native handle, and sets width and height only when
 * they hold a minimum.
 */
#include "x11/SizeHints.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

namespace test {

X11MinimumSize x11MinimumSize(SDL_Window* window, int& width, int& height) {
    SDL_SysWMinfo info;
    // SDL refuses the query unless its version is filled in first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return X11MinimumSize::NotX11;
    XSizeHints hints{};
    long supplied = 0;
    if (!XGetWMNormalHints(info.info.x11.display, info.info.x11.window, &hints, &supplied) ||
        !(hints.flags & PMinSize))
        return X11MinimumSize::Missing;
    width = hints.min_width;
    height = hints.min_height;
    return X11MinimumSize::Given;
}

}  // namespace test
