/*
 * Judges a file by its first bytes; a failed open or read means no program.
 */
#include "platform/files/program_file.h"

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace plat {

bool startsAsProgram(const std::filesystem::path& file)
{
    // O_NONBLOCK keeps a FIFO without a writer from blocking the open.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    char head[4] = {};
    ssize_t n = ::read(fd, head, sizeof head);
    ::close(fd);
    return n > 0 && isProgramStart(std::string_view(head, static_cast<std::size_t>(n)));
}

bool isProgramStart(std::string_view firstBytes)
{
    // Split because E is a hex digit and would extend the \x7f escape.
    return firstBytes.starts_with("\x7f" "ELF") || firstBytes.starts_with("#!");
}

} // namespace plat
