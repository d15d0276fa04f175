#include "platform/window/key_messages.h"

#include "platform/encoding/cp949.h"
#include "platform/window/virtual_keys.h"

#include <QKeyEvent>

namespace plat::detail {

KeyMessages keyMessagesFor(const QKeyEvent& event)
{
    KeyMessages out;
    out.vk = virtualKeyFromToolkitKey(event.key(), event.modifiers() & Qt::KeypadModifier);
    LPARAM data = 1 | static_cast<LPARAM>((event.nativeScanCode() & 0xFF) << 16);
    if (event.isAutoRepeat())
        data |= LPARAM(1) << 30;
    out.keyData = data;
    // A window that keeps CP949 text receives a double-byte character as two
    // character messages, lead byte first.
    for (char32_t c : event.text().toUcs4()) {
        if (c < 0x80) {
            out.chars.push_back(c);
            continue;
        }
        std::string bytes = utf8ToCp949(QString::fromUcs4(&c, 1).toStdString());
        for (unsigned char b : bytes)
            out.chars.push_back(b);
    }
    return out;
}

} // namespace plat::detail
