// The dial-up file as the main dialog uses it: its values at the start and
// before the settings dialog, the dial script handed to the module, the
// phone-settings dialog that writes the file, and the help dialog.
#include "launcher/dialog/launcher_dialog.h"

#include "launcher/dialog/dial_dialogs.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"

namespace launcher {
namespace {

void damagedFileBox() { plat::messageBox(0, plat::cp949("Zepdial.ini 화일에 이상이 있습니다"), "", plat::MB_OK); }

} // namespace

// dialConfig is replaced as a whole, while scriptNumber changes only if a script is found for
// portalHost. After a damaged file the two can therefore come from different reads.
void CLauncherDlg::readDialConfig()
{
    dialConfig = readDialSettings(dialFile(), context.settings.defaultAccessNumber);
    std::optional<int> number = findScriptNumber(dialFile(), portalHost, context.settings.defaultScriptHost);
    if (!number) {
        damagedFileBox();
        return;  // scriptNumber keeps its value
    }
    scriptNumber = *number;
}

// The dialer must be loaded before this is called. Entries go to the module in file order, and
// those read from an incomplete script are still handed over before the box appears and 0 is
// returned.
int CLauncherDlg::loadDialScript()
{
    DialScript script = readDialScript(dialFile(), scriptNumber);
    for (const DialScriptCall& call : script.calls) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(call.bytes.data());
        auto length = static_cast<uint16_t>(call.bytes.size());
        if (call.kind == DialScriptCall::Kind::trigger)
            dialer.calls().addTrigData(bytes, length);
        else
            dialer.calls().addResponseData(bytes, length);
    }
    if (!script.complete) {
        damagedFileBox();
        return 0;
    }
    return 1;
}

void CLauncherDlg::onPhoneSettings()
{
    // Reading the file again makes the dialog start from what is stored there now.
    readDialConfig();
    CPhoneSettingsDlg settings(this);
    // A name other than LOW or HIGH selects 2, so an unknown speed is saved as HIGH56K after an
    // OK.
    settings.speed = dialConfig.speedName == "LOW" ? 0 : dialConfig.speedName == "HIGH" ? 1 : 2;
    settings.innerLine = dialConfig.innerLine;
    settings.innerPrefix = dialConfig.innerPrefix;
    settings.emulatorType = dialConfig.emulatorType;
    settings.emulatorPath = dialConfig.emulatorPath;
    // Leaving here on a cancel keeps both dialConfig and the file as they were, even if the
    // dialog's own fields changed.
    if (settings.DoModal() != plat::IDOK)
        return;
    static const char* const speedNames[3] = {"LOW", "HIGH", "HIGH56K"};
    dialConfig.speedName = speedNames[settings.speed >= 0 && settings.speed <= 2 ? settings.speed : 0];
    dialConfig.innerLine = settings.innerLine;
    dialConfig.innerPrefix = settings.innerPrefix;
    dialConfig.emulatorType = settings.emulatorType;
    dialConfig.emulatorPath = settings.emulatorPath;
    writeDialSettings(dialFile(), dialConfig, settings.service);
    // The access number depends on the speed, so it is looked up again under the new speed name
    // once the file is written. onDial takes its number from here.
    dialConfig.accessNumber = readAccessNumber(dialFile(), dialConfig.speedName, context.settings.fallbackAccessNumber);
}

void CLauncherDlg::onDialHelp()
{
    CDialHelpDlg help(this);
    help.DoModal();
}

} // namespace launcher
