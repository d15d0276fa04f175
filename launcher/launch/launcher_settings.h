#pragma once
// The launcher's settings: values that belong to the portal (its password
// values, the special mode's word and id, its pages and hosts), the decode
// key and bit table of the credential decoding, and the limits of the game
// relay. They live in "launcher.ini" beside the program and are never
// logged or shown.
#include "launcher/launch/credential.h"

#include <array>
#include <cstdint>
#include <string>

namespace launcher {

inline constexpr const char* kLauncherSettingsFile = "launcher.ini";

struct LauncherSettings {
    // [Portal]
    std::string passwordValueA;         // 4 digits
    std::string passwordValueB;         // 9 lower-case letters
    std::string specialModeWord;        // 16 letters
    std::string specialModeDefaultId;   // 7 upper-case letters
    std::string portalHomePage;         // the desktop shortcut's target, the browser's start page
    std::string downloadServer;         // the download page is downloadServer + "/download/CODE.exe"
    std::string serviceCentrePhone;
    std::string sponsorRegistrationPage;
    std::string sponsorGameHost;
    // The sponsor edition's code: a launch whose id word and fourth word
    // both equal it sends a new user to the sponsor's page.
    std::string sponsorCode = "vcsiyjjdaez";
    // [Credentials]
    int32_t decodeKey = 0;
    BitTable bitTable = identityBitTable();
    // [Gateways]: the six gateway game hosts, in the order of their codes,
    // and the host whose pipe-form games get the dial-up start bytes.
    std::array<std::string, 6> gatewayGameHosts;
    std::string dialupStartHost;
    // [Dialup]: the dialer module's file in the launcher's folder, the
    // access numbers of the dial-up file's defaults, and the portal host of
    // its default server entries.
    std::string dialerModule = "Halvikdll.so";
    std::string defaultAccessNumber;
    std::string fallbackAccessNumber;
    std::string defaultScriptHost;
    // [Game]
    uint32_t handshakeTimeoutMs = 30000;
    uint32_t relayQueueBytes = 1u << 20;
    // [Upgrade]
    uint16_t ftpPort = 21;               // the download server's port
    std::string upgradePublicKey;        // Ed25519, 64 hex digits; empty: ask before running a program
    std::string upgradeManifest = "manifest.sig";  // the name the signed list is served under
};

// Reads the settings file; false with the reason when it is missing or a
// value is malformed (a bit table that is not a permutation of 0 to 31, a
// number that is not one). Values the file leaves out keep the defaults
// above.
bool loadLauncherSettings(const std::string& path, LauncherSettings& settings, std::string& error);
// The same from the file's text.
bool parseLauncherSettings(const std::string& text, LauncherSettings& settings, std::string& error);

} // namespace launcher
