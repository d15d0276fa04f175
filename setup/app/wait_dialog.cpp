/*
 * Builds a frameless notice of two text lines and shows or hides it together with the wait cursor.
 */
#include "setup/app/wait_dialog.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace setup {

ShortcutWaitDialog::ShortcutWaitDialog(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    auto* box = new QGroupBox(this);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(new QLabel(QString::fromUtf8("단축 아이콘을 만드는 중입니다.")));
    boxLayout->addWidget(new QLabel(QString::fromUtf8("잠시만 기다려 주십시요.")));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
}

void ShortcutWaitDialog::showWaiting(bool shown)
{
    if (shown) {
        show();
        raise();
        // Draws at once and lets pending events through, so the notice is visible even if the
        // caller then blocks.
        repaint();
        QApplication::processEvents();
        // Override cursors stack, so each call with true needs one with false.
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        hide();
        QApplication::restoreOverrideCursor();
    }
}

} // namespace setup
