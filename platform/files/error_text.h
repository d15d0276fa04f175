#pragma once
// Why a file or a folder could not be had, in Korean, for the boxes that
// name it: the system's own texts are English, and a box is not to mix the
// two.
#include <string>

namespace plat {

// The reason an error number gives (UTF-8). Numbers without a text of their
// own are told by their number.
std::string fileErrorText(int error);

} // namespace plat
