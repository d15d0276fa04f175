// Orvanta: the portal launcher. Started by the portal's pages with a launch
// mode as its command line ("1 HOST ID EXTRA", "2 LAUNCHFILE", ...), with
// its settings file launcher.ini beside it.
#include "launcher/dialog/launcher_app.h"
#include "platform/window/install_dialogs.h"
#include "platform/window/window.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    // The toolkit sees the program name only: the command line is ours.
    char* toolkitArgv[2] = {argv[0], nullptr};
    plat::applicationInit(1, toolkitArgv);
    plat::installDialogs();
    launcher::CLauncherApp app;
    app.programFolder = QCoreApplication::applicationDirPath().toStdString() + "/";
    int status = app.launcherInitInstance(argc, argv);
    app.launcherExitInstance();
    return status;
}
