#pragma once
// The placeholder set of a 2D program, painted once and kept in the build
// tree, for the drivers of one test program to copy. Painting the whole set
// takes about a second; ctest runs every test case in a process of its own,
// so without the cache each integration test would paint it again.
#include <filesystem>
#include <string>

namespace fw2d {

// A "games" folder holding `program`'s placeholder set and the avatar parts
// beside it (games/<program>, games/VelkorCharacter), painted by the code
// linked into this executable. The first caller paints it under a lock; a
// rebuilt executable paints it afresh. Copy from it, never write into it.
std::filesystem::path placeholderGamesFolder(const std::string& program);

} // namespace fw2d
