#include "platform/window/install_dialogs.h"

#include "platform/dialogs/message_box.h"
#include "platform/dialogs/web_page.h"
#include "platform/encoding/cp949.h"
#include "platform/window/qt_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTranslator>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace plat {
namespace {

// The toolkit's own texts (the boxes' standard buttons among them) in
// Korean, from its translation, loaded once for the program.
void loadKoreanTranslation()
{
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_ko"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

// A standard button whose text the translation does not give (or with no
// translation at all) gets its Korean text here.
void koreanButtonText(QMessageBox& dialog, QMessageBox::StandardButton which, const char* english, const char* korean)
{
    QAbstractButton* button = dialog.button(which);
    if (button && QCoreApplication::translate("QPlatformTheme", english) == QLatin1String(english))
        button->setText(QString::fromUtf8(korean));
}

int showToolkitMessageBox(const MessageBoxRequest& box)
{
    QWidget* owner = widgetOf(box.owner);
    QMessageBox dialog(owner ? owner->window() : nullptr);
    dialog.setWindowTitle(QString::fromStdString(cp949ToUtf8(box.caption)));
    dialog.setText(QString::fromStdString(cp949ToUtf8(box.text)));
    dialog.setTextFormat(Qt::PlainText);  // program and server text is never markup
    switch (box.flags & 0xF0) {
    case MB_ICONERROR:
        dialog.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        dialog.setIcon(QMessageBox::Question);
        break;
    case MB_ICONWARNING:
        dialog.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        dialog.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    // The answer given when the box is closed without a button: cancel, no,
    // or OK for a box that has nothing else.
    int closed = IDOK;
    switch (box.flags & 0xF) {
    case MB_OKCANCEL:
        dialog.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        dialog.setEscapeButton(QMessageBox::Cancel);
        closed = IDCANCEL;
        break;
    case MB_YESNO:
        dialog.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        dialog.setEscapeButton(QMessageBox::No);
        closed = IDNO;
        break;
    case MB_RETRYCANCEL:
        dialog.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel);
        dialog.setEscapeButton(QMessageBox::Cancel);
        closed = IDCANCEL;
        break;
    default:
        dialog.setStandardButtons(QMessageBox::Ok);
        dialog.setEscapeButton(QMessageBox::Ok);
        break;
    }
    koreanButtonText(dialog, QMessageBox::Ok, "OK", "확인");
    koreanButtonText(dialog, QMessageBox::Cancel, "Cancel", "취소");
    koreanButtonText(dialog, QMessageBox::Yes, "&Yes", "예");
    koreanButtonText(dialog, QMessageBox::No, "&No", "아니요");
    koreanButtonText(dialog, QMessageBox::Retry, "Retry", "다시 시도");
    dialog.exec();
    switch (dialog.standardButton(dialog.clickedButton())) {
    case QMessageBox::Ok:
        return IDOK;
    case QMessageBox::Cancel:
        return IDCANCEL;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    case QMessageBox::Retry:
        return IDRETRY;
    default:
        return closed;
    }
}

// Web pages go to the user's browser; only web addresses are opened.
void openInBrowser(const std::string& url)
{
    QUrl u(QString::fromStdString(url), QUrl::StrictMode);
    if (!u.isValid() || (u.scheme() != "http" && u.scheme() != "https")) {
        std::fprintf(stderr, "[web page] not a web address, not opened: %s\n", url.c_str());
        return;
    }
    QDesktopServices::openUrl(u);
}

} // namespace

bool installDialogs()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    loadKoreanTranslation();
    // Headless runs answer every box at once and open no browser.
    if (std::optional<AutoAnswer> answer = autoAnswerFromEnvironment()) {
        setMessageBoxHandler(autoAnswerHandler(*answer));
        return true;
    }
    setMessageBoxHandler(showToolkitMessageBox);
    setWebPageHandler(openInBrowser);
    return true;
}

} // namespace plat
