#include "platform/sound/audio_library_quiet.h"

#include <cstdlib>
#include <mutex>

#include <dlfcn.h>

namespace plat {
namespace {

// ALSA's error handler and the call that sets it, as libasound declares
// them; looked up at run time, since the programs do not link to ALSA (the
// audio library loads it itself).
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format,
                                  ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler handler);

void alsaSaysNothing(const char*, int, const char*, int, const char*, ...) {}

// The library stays loaded for the whole run, so the handler set here is
// the one the audio library's copy of it uses.
AlsaSetErrorHandler alsaSetErrorHandler()
{
    static AlsaSetErrorHandler setHandler = [] {
        void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        return library ? reinterpret_cast<AlsaSetErrorHandler>(dlsym(library, "snd_lib_error_set_handler"))
                       : AlsaSetErrorHandler{};
    }();
    return setHandler;
}

std::mutex alsaQuietMutex;
int alsaQuietHolders = 0;

} // namespace

void quietOpenAlLog()
{
    // An explicit level, a developer's, is kept.
    static std::once_flag once;
    std::call_once(once, [] { setenv("ALSOFT_LOGLEVEL", "0", 0); });
}

AlsaMessagesQuiet::AlsaMessagesQuiet()
{
    AlsaSetErrorHandler setHandler = alsaSetErrorHandler();
    if (!setHandler)
        return;
    std::lock_guard lock(alsaQuietMutex);
    if (alsaQuietHolders++ == 0)
        setHandler(alsaSaysNothing);
    quiet_ = true;
}

AlsaMessagesQuiet::~AlsaMessagesQuiet()
{
    if (!quiet_)
        return;
    std::lock_guard lock(alsaQuietMutex);
    if (--alsaQuietHolders == 0)
        alsaSetErrorHandler()(nullptr);  // ALSA's default handler
}

} // namespace plat
