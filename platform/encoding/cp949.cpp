#include "platform/encoding/cp949.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <utility>

namespace plat {
namespace {

// One conversion's descriptor, opened on a thread's first conversion that
// way and kept for the thread's life: opening one costs far more than most
// conversions (the programs convert every caption and label they draw).
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (valid())
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    // The descriptor in its initial shift state.
    iconv_t fresh()
    {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        return cd_;
    }

private:
    iconv_t cd_;
};

// Both directions open together, on a thread's first conversion either way:
// an opening finds its conversion module through the dynamic loader, which
// makes it wait for as long as another thread is loading a library (the GL
// driver, while a program starts).
struct Converters {
    Converter toCp949{"CP949", "UTF-8"};
    Converter toUtf8{"UTF-8", "CP949"};
};

Converters& converters()
{
    thread_local Converters both;
    return both;
}

Converter& toCp949() { return converters().toCp949; }

Converter& toUtf8() { return converters().toUtf8; }

// Plain ASCII is the same bytes in both encodings.
bool isAscii(std::string_view text)
{
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// Converts with iconv, replacing each unconvertible input unit by `bad` and
// skipping `skip(in)` input bytes for it.
template <typename Skip>
std::string convert(Converter& converter, std::string_view in, std::string_view bad, Skip skip)
{
    if (isAscii(in) || !converter.valid())
        return std::string(in);
    iconv_t cd = converter.fresh();
    std::string out;
    out.reserve(in.size() * 2 + 4);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char buf[256];
    while (srcLeft > 0) {
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf, dst - buf);
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG)
                continue;
            // EILSEQ or EINVAL: one bad unit.
            out.append(bad);
            size_t n = skip(std::string_view(src, srcLeft));
            src += n;
            srcLeft -= n;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

size_t utf8UnitLength(std::string_view s)
{
    auto b = static_cast<uint8_t>(s[0]);
    size_t n = b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    return n > s.size() ? s.size() : n;
}

// The code point of the UTF-8 character at the start of `s` and its length
// in bytes; nothing when the bytes there are no well-formed character.
std::optional<std::pair<char32_t, size_t>> decodeUtf8(std::string_view s)
{
    const auto b = static_cast<uint8_t>(s[0]);
    size_t n = 0;
    char32_t c = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
        c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        c = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        c = b & 0x07;
    } else {
        return std::nullopt;
    }
    if (s.size() < n)
        return std::nullopt;
    for (size_t i = 1; i < n; ++i) {
        const auto t = static_cast<uint8_t>(s[i]);
        if ((t & 0xC0) != 0x80)
            return std::nullopt;
        c = (c << 6) | (t & 0x3F);
    }
    const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < least[n] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return std::nullopt;
    return std::pair{c, n};
}

size_t cp949UnitLength(std::string_view s)
{
    return (isCp949LeadByte(static_cast<uint8_t>(s[0])) && s.size() >= 2) ? 2 : 1;
}

} // namespace

std::string utf8ToCp949(std::string_view utf8)
{
    return convert(toCp949(), utf8, "?", utf8UnitLength);
}

std::string cp949ToUtf8(std::string_view cp949)
{
    return convert(toUtf8(), cp949, "\xEF\xBF\xBD", cp949UnitLength);
}

std::optional<std::string> exactCp949(std::string_view utf8)
{
    std::string bytes = utf8ToCp949(utf8);
    if (cp949ToUtf8(bytes) != utf8)
        return std::nullopt;
    return bytes;
}

std::string legibleCp949(std::string_view utf8)
{
    std::string out;
    while (!utf8.empty()) {
        char spelled[16];
        if (static_cast<uint8_t>(utf8[0]) < 0x80) {
            out.push_back(utf8[0]);
            utf8.remove_prefix(1);
            continue;
        }
        const auto decoded = decodeUtf8(utf8);
        if (!decoded) {
            std::snprintf(spelled, sizeof spelled, "<%02X>", static_cast<unsigned>(static_cast<uint8_t>(utf8[0])));
            out += spelled;
            utf8.remove_prefix(1);
            continue;
        }
        const auto [codePoint, length] = *decoded;
        if (auto bytes = exactCp949(utf8.substr(0, length))) {
            out += *bytes;
        } else {
            std::snprintf(spelled, sizeof spelled, "<U+%04X>", static_cast<unsigned>(codePoint));
            out += spelled;
        }
        utf8.remove_prefix(length);
    }
    return out;
}

std::size_t cp949FitLength(const char* text, std::size_t len, std::size_t maxBytes)
{
    std::size_t i = 0;
    while (i < len && text[i] != '\0') {
        std::size_t unit = isCp949LeadByte(static_cast<uint8_t>(text[i])) ? 2 : 1;
        if (unit == 2 && (i + 1 >= len || text[i + 1] == '\0'))
            unit = 1;  // a stray lead byte at the end counts alone
        if (i + unit > maxBytes)
            break;
        i += unit;
    }
    return i;
}

void cp949CopyField(char* field, std::size_t fieldSize, std::string_view src)
{
    if (fieldSize == 0)
        return;
    std::size_t n = cp949FitLength(src.data(), src.size(), fieldSize - 1);
    if (n > 0)
        std::memcpy(field, src.data(), n);
    std::memset(field + n, 0, fieldSize - n);
}

} // namespace plat
