#include "setup/app/install_app.h"

#include "platform/files/paths.h"
#include "setup/app/end_signals.h"
#include "setup/config/setup_file.h"

#include <QApplication>

namespace setup {

InstallApp::InstallApp(std::filesystem::path installerFolder, InstallerServices services)
    : services_(std::move(services))
{
    state_.installerFolder = std::move(installerFolder);
    // The setup file is found whatever the case of its name, as the package's
    // other files are (a package fetched by the launcher arrives in lower case).
    state_.setupPath = plat::resolvePath((state_.installerFolder / setupFileName).string());
    readInstallSettings(state_);
}

InstallApp::~InstallApp() = default;

bool InstallApp::createMainWindow()
{
    window_ = std::make_unique<InstallWindow>(state_, services_);
    onEndSignals([this](int) { window_->endFromOutside(); });
    window_->show();
    window_->postStep(STEP_CHECK_VERSION);
    return true;
}

int InstallApp::run()
{
    return QApplication::exec();
}

std::filesystem::path InstallApp::programFile()
{
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self;
}

std::filesystem::path InstallApp::programFolder()
{
    std::error_code ec;
    std::filesystem::path self = programFile();
    return self.empty() ? std::filesystem::current_path(ec) : self.parent_path();
}

} // namespace setup
