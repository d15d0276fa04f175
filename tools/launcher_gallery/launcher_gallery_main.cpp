// The launcher's small dialogs, drawn as they first appear, for people to
// look at: dialog-130.png (사용자 등록), dialog-131.png (과금번호 등록),
// dialog-132.png (the phone settings), dialog-146.png (도움말) and
// dialog-199.png (the start-page question).
//
//   launcher_gallery LAUNCHER_FOLDER OUT_FOLDER
//
// LAUNCHER_FOLDER is the launcher's program folder (its launcher.ini gives
// the sponsor edition's host); run with QT_QPA_PLATFORM=offscreen headless.
#include "launcher/dialog/billing_number_dialog.h"
#include "launcher/dialog/dial_dialogs.h"
#include "launcher/dialog/new_user_dialog.h"
#include "launcher/dialog/start_page_dialog.h"
#include "launcher/launch/launcher_settings.h"
#include "launcher/launch/string_table.h"
#include "platform/encoding/cp949.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include <cstdio>
#include <string>

namespace {

// The dialog's own pixels, as shown.
bool save(QWidget& dialog, const QString& folder, int templateId)
{
    dialog.show();
    QApplication::processEvents();
    QString file = folder + "/dialog-" + QString::number(templateId) + ".png";
    bool ok = dialog.grab().save(file);
    dialog.hide();
    std::printf("%s %s\n", ok ? "wrote" : "could not write", file.toLocal8Bit().constData());
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s LAUNCHER_FOLDER OUT_FOLDER\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    launcher::LauncherSettings settings;
    std::string error;
    const std::string settingsFile = std::string(argv[1]) + "/" + launcher::kLauncherSettingsFile;
    if (!launcher::loadLauncherSettings(settingsFile, settings, error))
        std::fprintf(stderr, "%s; the defaults are used\n", error.c_str());
    const QString out = QString::fromLocal8Bit(argv[2]);
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "cannot make %s\n", argv[2]);
        return 1;
    }

    bool ok = true;
    launcher::CNewUserDlg newUser(0, "127.0.0.1", settings.sponsorGameHost);
    newUser.userId = "kim";
    newUser.OnInitDialog();
    ok &= save(newUser, out, launcher::CNewUserDlg::kTemplate);

    launcher::CBillingNumberDlg billing;
    billing.OnInitDialog();
    ok &= save(billing, out, launcher::CBillingNumberDlg::kTemplate);

    launcher::CPhoneSettingsDlg phone;
    phone.innerPrefix = "9";
    phone.OnInitDialog();
    ok &= save(phone, out, launcher::CPhoneSettingsDlg::kTemplate);

    launcher::CDialHelpDlg help;
    help.OnInitDialog();
    ok &= save(help, out, launcher::CDialHelpDlg::kTemplate);

    launcher::CStartPageDlg startPage;
    startPage.questionText = plat::cp949(launcher::launcherString(111));
    startPage.OnInitDialog();
    ok &= save(startPage, out, 199);
    return ok ? 0 : 1;
}
