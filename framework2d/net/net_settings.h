#pragma once
// The constants the client shares with its game server: the seed of the send
// scrambler, the key of the receive scrambler and the client stamp value.
// They live in the program's settings file ([Network] section) and are never
// written to a log or a message.
#include <cstdint>
#include <string_view>

namespace fw2d {

struct NetSettings {
    uint16_t sendSeed = 0;
    uint8_t receiveKey = 0;
    uint32_t clientStamp = 0;
};

// The settings file installed beside the 2D clients.
constexpr const char* kNetSettingsFile = "2d-client.ini";

// Reads the [Network] section of INI text: SendScramblerSeed,
// ReceiveScramblerKey, ClientStampValue (decimal or 0x hex). True only when
// all three are present and in range; `out` is left alone otherwise.
bool parseNetSettings(std::string_view text, NetSettings& out);
// The same from a file (path resolved as the programs name files); false when
// the file is missing or unreadable.
bool loadNetSettings(std::string_view path, NetSettings& out);

} // namespace fw2d
