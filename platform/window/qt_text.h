#pragma once
// Text handed to Qt widgets by the programs that build their dialogs with
// them: their own texts are written in UTF-8 in the source, and everything
// they keep (settings, records, wire text) is CP949 bytes.
#include "platform/encoding/cp949.h"

#include <QString>

#include <string>
#include <string_view>

namespace plat {

// A text written in the source (UTF-8).
inline QString qt(const char* utf8) { return QString::fromUtf8(utf8); }

// CP949 bytes as the widget shows them.
inline QString fromCp949(std::string_view cp949) { return QString::fromStdString(cp949ToUtf8(cp949)); }

// What a widget holds, as CP949 bytes; characters CP949 cannot hold become '?'.
inline std::string toCp949(const QString& text) { return utf8ToCp949(text.toStdString()); }

} // namespace plat
