// A library a test preloads into a program it starts (LD_PRELOAD), to end
// that program outright (SIGKILL) as it first removes a file whose path
// holds the text SUITE_TEST_DIE_AT_UNLINK names: a kill at a chosen point
// of the program's own work, where nothing waits that a test could hold it
// at (no box, no read).
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

extern "C" int unlink(const char* path)
{
    const char* text = std::getenv("SUITE_TEST_DIE_AT_UNLINK");
    if (text && *text && std::strstr(path, text))
        ::kill(::getpid(), SIGKILL);
    using Unlink = int (*)(const char*);
    static const Unlink real = reinterpret_cast<Unlink>(::dlsym(RTLD_NEXT, "unlink"));
    return real(path);
}
