#pragma once
// Loading the dialer module: only the file in the launcher's own folder,
// opened by its full path (never looked for along the library search
// path), and its eleven exports resolved by name. Each missing export sets
// its bit of the mask that the launcher shows.
#include "launcher/dialup/dialer_module.h"

#include <cstdint>
#include <string>

namespace launcher {

struct DialerExports {
    decltype(&::ModuleInit) moduleInit = nullptr;
    decltype(&::DialNumber) dialNumber = nullptr;
    decltype(&::HangUp) hangUp = nullptr;
    decltype(&::SerialSend) serialSend = nullptr;
    decltype(&::GetConnectStatus) getConnectStatus = nullptr;
    decltype(&::ModuleFinish) moduleFinish = nullptr;
    decltype(&::DisplayWindow) displayWindow = nullptr;
    decltype(&::AddTrigData) addTrigData = nullptr;
    decltype(&::AddResponseData) addResponseData = nullptr;
    decltype(&::GetPortOpenable) getPortOpenable = nullptr;
    decltype(&::RemoveTriggerData) removeTriggerData = nullptr;
};

class DialerModule {
public:
    DialerModule() = default;
    ~DialerModule();
    DialerModule(const DialerModule&) = delete;
    DialerModule& operator=(const DialerModule&) = delete;

    enum class Load { loaded, missing, incomplete };
    // Opens the module at `folder` + `file` (`file` a bare name). `missing`
    // gets the mask of the exports not found (0x001 ModuleInit ... 0x400
    // RemoveTriggerData); an incomplete module is released again.
    Load load(const std::string& folder, const std::string& file, uint32_t& missing);
    bool loaded() const { return handle_ != nullptr; }
    const DialerExports& calls() const { return calls_; }
    // RemoveTriggerData, then the module is released.
    void unload();

private:
    void* handle_ = nullptr;
    DialerExports calls_;
};

// The mask as the launcher shows it ("%04x").
std::string dialerMaskText(uint32_t missing);

} // namespace launcher
