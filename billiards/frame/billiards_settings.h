#pragma once
// The client's settings file, installed beside the program: the pipe
// handshake's time-out and the portal's web host.
#include <cstdint>
#include <string>
#include <string_view>

namespace billiards {

struct BilliardsSettings {
    uint32_t handshakeTimeoutMs = 30000;
    std::string portalWebHost;  // with its scheme, no trailing slash
};

constexpr const char* kBilliardsSettingsFile = "billiards.ini";

// Reads [Launch] HandshakeTimeoutMs (decimal, 1..3600000) and [Portal]
// WebHost (http or https). True only when both are present and valid;
// `out` is left alone otherwise.
bool parseBilliardsSettings(std::string_view text, BilliardsSettings& out);
// The same from a file; false when the file is missing or unreadable.
bool loadBilliardsSettings(std::string_view path, BilliardsSettings& out);

} // namespace billiards
