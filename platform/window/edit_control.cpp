#include "platform/window/edit_control.h"

#include "platform/encoding/cp949.h"
#include "platform/surface/text.h"
#include "platform/window/key_messages.h"
#include "platform/window/window.h"
#include "platform/window/window_table.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

#include <algorithm>

namespace plat {
namespace {

using detail::dispatch;

// Refuses any text that CP949 cannot hold or that needs more bytes than the
// control's limit, so the bytes the program reads always fit its field.
class Cp949Validator final : public QValidator {
public:
    explicit Cp949Validator(QObject* parent) : QValidator(parent) {}
    std::size_t limit = 0;

    State validate(QString& input, int&) const override
    {
        std::string utf8 = input.toStdString();
        std::string bytes = utf8ToCp949(utf8);
        if (cp949ToUtf8(bytes) != utf8)
            return Invalid;
        if (limit && bytes.size() > limit)
            return Invalid;
        return Acceptable;
    }
};

class EditControl final : public QLineEdit {
public:
    EditControl(HWND hwnd, QWidget* parent) : QLineEdit(parent), hwnd_(hwnd), validator_(new Cp949Validator(this))
    {
        setValidator(validator_);
    }

    void setLimit(std::size_t bytes) { validator_->limit = bytes; }
    // Called by editClassProc: the key or character reached the control's own procedure.
    void markPassed() { passed_ = true; }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
            return QLineEdit::event(e);
        auto* k = static_cast<QKeyEvent*>(e);
        detail::KeyMessages m = detail::keyMessagesFor(*k);
        bool pass = offer(e->type() == QEvent::KeyPress ? WM_KEYDOWN : WM_KEYUP, m.vk,
                          e->type() == QEvent::KeyPress ? m.keyData : m.keyData | (LPARAM(3) << 30));
        if (e->type() == QEvent::KeyPress)
            for (WPARAM c : m.chars)
                pass = offer(WM_CHAR, c, m.keyData) && pass;
        if (pass && plat::isWindow(hwnd_))
            QLineEdit::event(e);
        // Keys of the control never travel on to the parent window.
        e->accept();
        return true;
    }

private:
    // Sends the message to the control's procedure; true when it came through
    // to editClassProc (or there was nothing to send).
    bool offer(UINT msg, WPARAM w, LPARAM l)
    {
        if (msg != WM_CHAR && w == 0)
            return true;
        if (!plat::isWindow(hwnd_))
            return false;
        bool outer = passed_;
        passed_ = false;
        dispatch(hwnd_, msg, w, l);
        bool through = passed_;
        passed_ = outer;
        return through;
    }

    HWND hwnd_;
    Cp949Validator* validator_;
    bool passed_ = false;
};

EditControl* editOf(HWND hwnd)
{
    detail::WindowRecord* rec = detail::findRecord(hwnd);
    if (!rec || rec->kind != detail::WindowKind::Edit)
        return nullptr;
    return static_cast<EditControl*>(rec->widget.data());
}

} // namespace

HWND createEdit(HWND parent, int x, int y, int width, int height, uint32_t style)
{
    detail::WindowRecord* parentRec = detail::findRecord(parent);
    if (!parentRec || !parentRec->widget)
        return 0;
    HWND hwnd = registerWindowProc(editClassProc);
    auto* edit = new EditControl(hwnd, parentRec->widget);
    edit->setFrame((style & WS_BORDER) != 0);
    if (style & ES_PASSWORD)
        edit->setEchoMode(QLineEdit::Password);
    edit->setVisible((style & WS_VISIBLE) != 0);

    detail::WindowRecord rec;
    rec.kind = detail::WindowKind::Edit;
    rec.className = "EDIT";
    rec.parent = parent;
    rec.widget = edit;
    rec.clientRect = QRect(x, y, width, height);
    detail::WindowRecord& placed = detail::windowTable().windows[hwnd] = std::move(rec);
    detail::placeControl(placed);
    return hwnd;
}

LRESULT editClassProc(HWND hwnd, UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_CHAR)
        if (EditControl* edit = editOf(hwnd))
            edit->markPassed();
    return 0;
}

bool setEditLimit(HWND hwnd, std::size_t bytes)
{
    EditControl* edit = editOf(hwnd);
    if (!edit)
        return false;
    edit->setLimit(bytes);
    detail::findRecord(hwnd)->byteLimit = bytes;
    // Text already longer than the new limit is cut, so that the control
    // holds valid text and keeps refusing input past the limit.
    return setWindowText(hwnd, getWindowText(hwnd));
}

bool selectAllEditText(HWND hwnd)
{
    EditControl* edit = editOf(hwnd);
    if (!edit)
        return false;
    edit->selectAll();
    return true;
}

bool setEditFont(HWND hwnd, const FontSpec& spec)
{
    EditControl* edit = editOf(hwnd);
    if (!edit)
        return false;
    QFont font(QString::fromStdString(fontFamilyFor(spec.face)));
    font.setPixelSize(spec.pixelHeight > 0 ? spec.pixelHeight : 12);
    font.setWeight(static_cast<QFont::Weight>(std::clamp(spec.weight, 1, 1000)));
    font.setStyleStrategy(QFont::NoAntialias);
    edit->setFont(font);
    return true;
}

bool isEditControl(HWND hwnd) { return editOf(hwnd) != nullptr; }

} // namespace plat
