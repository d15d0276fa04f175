#include "platform/encoding/cp949.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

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
