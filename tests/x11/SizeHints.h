// The minimum size a window gave the X server (WM_NORMAL_HINTS), read apart from the tests:
// SDL_syswm.h brings in Xlib, whose macros (None, Bool, Window) clash with everything else.
#pragma once

struct SDL_Window;

namespace test {

enum class X11MinimumSize { NotX11, Missing, Given };
// Given: the window's hints carry a minimum size, in width and height.
X11MinimumSize x11MinimumSize(SDL_Window* window, int& width, int& height);

}  // namespace test
