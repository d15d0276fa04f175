#pragma once
// Reads the display server's pointer stream into handMotion(): on an X
// display with the input extension's second version, the raw motions of
// the program's own master pointer and every motion of that pointer, in
// the server's order and in the server's 16.16 device pixels, before the
// toolkit turns them into move events, with the program's own warps told
// apart from those of other programs. A toolkit that reads the pointer
// without the extension gets the raw motions selected for it, and its
// moves are read in whole pixels (the program says so once). Elsewhere
// (another platform, no such extension) nothing is read, moves pass as they
// come, and the program says so once.

class QWidget;

namespace plat::detail {

// Once, after the application object exists; later calls do nothing.
void watchPointerStream();

// Moves the real pointer to screen point (x, y) (program pixels) on the
// screen of `window`; the stream knows the motion it causes for the
// program's own (not a move of anybody's).
void warpPointerTo(QWidget* window, int x, int y);

} // namespace plat::detail
