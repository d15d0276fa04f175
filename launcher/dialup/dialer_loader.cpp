/*
 * Loads the dialer library from an absolute folder and resolves its entry points into a table of
 * function pointers. The handle and table are stored only when every entry point is found, so a
 * set handle_ means that each pointer can be called.
 */
#include "launcher/dialup/dialer_loader.h"

#include <cstdio>
#include <type_traits>
#include <dlfcn.h>

namespace launcher {

DialerModule::~DialerModule() { unload(); }

DialerModule::Load DialerModule::load(const std::string& folder, const std::string& file, uint32_t& missing)
{
    missing = 0;
    // Runs before the name checks, so a refused load also leaves no earlier module in place.
    unload();
    // A bare name in our own folder: a name with a folder part, or none,
    // could reach another library.
    if (file.empty() || file.find('/') != std::string::npos || file == "." || file == ".." || folder.empty() ||
        folder.front() != '/')
        return Load::missing;
    std::string path = folder.back() == '/' ? folder + file : folder + "/" + file;
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return Load::missing;
    DialerExports c;
    // Each absent symbol sets its own bit: without HangUp and ModuleFinish, missing is 0x024,
    // which dialerMaskText shows as "0024".
    auto resolve = [&](auto& slot, const char* name, uint32_t bit) {
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(::dlsym(handle, name));
        if (!slot)
            missing |= bit;
    };
    resolve(c.moduleInit, "ModuleInit", 0x001);
    resolve(c.dialNumber, "DialNumber", 0x002);
    resolve(c.hangUp, "HangUp", 0x004);
    resolve(c.serialSend, "SerialSend", 0x008);
    resolve(c.getConnectStatus, "GetConnectStatus", 0x010);
    resolve(c.moduleFinish, "ModuleFinish", 0x020);
    resolve(c.displayWindow, "DisplayWindow", 0x040);
    resolve(c.addTrigData, "AddTrigData", 0x080);
    resolve(c.addResponseData, "AddResponseData", 0x100);
    resolve(c.getPortOpenable, "GetPortOpenable", 0x200);
    resolve(c.removeTriggerData, "RemoveTriggerData", 0x400);
    if (missing != 0) {
        ::dlclose(handle);
        return Load::incomplete;
    }
    handle_ = handle;
    calls_ = c;
    return Load::loaded;
}

void DialerModule::unload()
{
    if (!handle_)
        return;
    // Must come before dlclose, which may unmap the code this pointer leads to.
    calls_.removeTriggerData();
    ::dlclose(handle_);
    handle_ = nullptr;
    calls_ = {};
}

std::string dialerMaskText(uint32_t missing)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04x", missing & 0xFFFFu);
    return text;
}

} // namespace launcher
