#pragma once
// The installer's full-screen main window: it paints the setup file's
// background and titles, and runs the install steps as commands it posts to
// itself, one per turn of the event loop.
#include "setup/app/painting.h"
#include "setup/config/install_state.h"
#include "setup/install/installer.h"

#include <QWidget>
#include <memory>

namespace setup {

class ShortcutWaitDialog;

class InstallWindow : public QWidget, public InstallerUi {
public:
    InstallWindow(InstallState& state, InstallerServices services);
    ~InstallWindow() override;

    // InstallerUi
    void postStep(int command) override;
    void quit(int exitCode) override;
    int runFolderDialog() override;
    int runProgressDialog(const std::function<void(CopyProgress&)>& copy) override;
    void showShortcutWait(bool shown) override;
    void finished() override;

    const Installer& installer() const { return installer_; }
    // Ended from outside (SIGTERM, SIGINT): an undecided run is abandoned,
    // its values and shortcuts put back, with the exit code -1; a decided
    // one ends with its own (Installer::endFromOutside).
    void endFromOutside();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    InstallState& state_;
    // Read as the window is made: the setup file may be gone by the last box.
    WindowLook look_;
    Installer installer_;
    std::unique_ptr<ShortcutWaitDialog> wait_;
    bool quitting_ = false;
};

// The custom event that carries a step command.
int stepEventType();

} // namespace setup
