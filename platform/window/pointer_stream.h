#pragma once
// Reads the display server's pointer stream into handMotion(): on an X
// display with the input extension's second version, the raw motions of
// the devices and every motion of the pointer, in the server's order,
// before the toolkit turns them into move events, with the program's own
// warps told apart from those of other programs. Elsewhere (another
// platform, no such extension) nothing is read and moves pass as they come.

namespace plat::detail {

// Once, after the application object exists; later calls do nothing.
void watchPointerStream();

// Moves the real pointer to screen point (x, y); the stream knows the
// motion it causes for the program's own (not a move of anybody's).
void warpPointerTo(int x, int y);

} // namespace plat::detail
