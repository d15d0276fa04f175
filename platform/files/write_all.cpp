/*
 * Binds the loop of writeAllWith to the system's own write(2).
 */
#include "platform/files/write_all.h"

#include <unistd.h>

namespace plat {

bool writeAll(int fd, const void* bytes, std::size_t n) { return writeAllWith(::write, fd, bytes, n); }

} // namespace plat
