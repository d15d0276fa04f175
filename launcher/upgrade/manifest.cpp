/*
 * Parses and writes the text of an upgrade manifest, signs and opens it with libsodium, and
 * compares files on disk with its entries. Opening checks the signature first and parses only the
 * text that the check yields, so a bad signature never reaches the parser. Hashes travel as
 * lower-case hex strings, which lets fileMatches compare a fresh hash with a manifest line
 * directly. Failures come back as an empty optional without saying which step failed.
 */
#include "launcher/upgrade/manifest.h"

#include <sodium.h>

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <sstream>
#include <unistd.h>

namespace launcher {
namespace {

// sodium_init returns 0 the first time, 1 when the library is already set up and -1 on failure, so
// this may be called before each use.
bool ready() { return sodium_init() >= 0; }

// Takes exactly two digits per byte. Comparing got with bytes also refuses text of the right
// length whose hex digits stop early.
std::optional<std::vector<unsigned char>> fromHex(const std::string& hex, size_t bytes)
{
    if (hex.size() != bytes * 2)
        return std::nullopt;
    std::vector<unsigned char> out(bytes);
    size_t got = 0;
    if (sodium_hex2bin(out.data(), out.size(), hex.data(), hex.size(), nullptr, &got, nullptr) != 0 || got != bytes)
        return std::nullopt;
    return out;
}

std::string toHex(const unsigned char* bytes, size_t n)
{
    // The extra byte is for the terminating zero that sodium_bin2hex writes; it is dropped again
    // below.
    std::string out(n * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, n);
    out.pop_back();
    return out;
}

// Upper-case digits are refused because fileMatches compares strings, and toHex gives lower case.
bool lowerHex(const std::string& s)
{
    return s.size() == 64 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

} // namespace

std::optional<UpgradeManifest> parseManifestText(const std::string& text)
{
    UpgradeManifest m;
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line.rfind("version ", 0) != 0)
        return std::nullopt;
    unsigned version = 0;
    // The number starts after the 8 characters of "version " and must run to the end of the line:
    // "version 3" gives 3, while "version 3x" and "version 70000" are refused.
    auto [end, ec] = std::from_chars(line.data() + 8, line.data() + line.size(), version);
    if (ec != std::errc() || end != line.data() + line.size() || version > 0xFFFF)
        return std::nullopt;
    m.version = static_cast<uint16_t>(version);
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        // Only the first two spaces split the line; the rest is the name, so a line ending in "300
        // my file.dat" has size 300 and name "my file.dat".
        size_t first = line.find(' ');
        size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
        if (second == std::string::npos)
            return std::nullopt;
        ManifestEntry entry;
        entry.sha256 = line.substr(0, first);
        std::string size = line.substr(first + 1, second - first - 1);
        std::string name = line.substr(second + 1);
        auto [e, c] = std::from_chars(size.data(), size.data() + size.size(), entry.size);
        if (!lowerHex(entry.sha256) || c != std::errc() || e != size.data() + size.size() || size.empty() || name.empty() ||
            !m.files.emplace(name, entry).second)
            return std::nullopt;
    }
    return m;
}

std::string manifestText(const UpgradeManifest& manifest)
{
    std::string text = "version " + std::to_string(manifest.version) + "\n";
    for (const auto& [name, entry] : manifest.files)
        text += entry.sha256 + " " + std::to_string(entry.size) + " " + name + "\n";
    return text;
}

std::optional<UpgradeManifest> openSignedManifest(const std::string& signedBytes, const std::string& publicKeyHex)
{
    auto key = fromHex(publicKeyHex, crypto_sign_PUBLICKEYBYTES);
    // The size test must come before the subtraction below, which would wrap for input shorter
    // than a signature.
    if (!ready() || !key || signedBytes.size() < crypto_sign_BYTES)
        return std::nullopt;
    std::string text(signedBytes.size() - crypto_sign_BYTES, '\0');
    unsigned long long length = 0;
    if (crypto_sign_open(reinterpret_cast<unsigned char*>(text.data()), &length,
                         reinterpret_cast<const unsigned char*>(signedBytes.data()), signedBytes.size(), key->data()) != 0)
        return std::nullopt;
    text.resize(length);
    return parseManifestText(text);
}

std::optional<std::string> signManifest(const std::string& text, const std::string& secretKeyHex)
{
    auto key = fromHex(secretKeyHex, crypto_sign_SECRETKEYBYTES);
    if (!ready() || !key)
        return std::nullopt;
    // The signature is put in front of the text, so 100 bytes of text need 164.
    std::string out(text.size() + crypto_sign_BYTES, '\0');
    unsigned long long length = 0;
    crypto_sign(reinterpret_cast<unsigned char*>(out.data()), &length, reinterpret_cast<const unsigned char*>(text.data()),
                text.size(), key->data());
    out.resize(length);
    // Freeing the vector would leave the decoded secret key in memory, so it is wiped first; the
    // hex string still belongs to the caller.
    sodium_memzero(key->data(), key->size());
    return out;
}

std::pair<std::string, std::string> makeSigningKeys()
{
    ready();
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    crypto_sign_keypair(publicKey, secretKey);
    auto keys = std::make_pair(toHex(publicKey, sizeof publicKey), toHex(secretKey, sizeof secretKey));
    sodium_memzero(secretKey, sizeof secretKey);
    return keys;
}

std::optional<ManifestEntry> hashFile(const std::string& path)
{
    if (!ready())
        return std::nullopt;
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link, so a link
    // counts as unreadable and never matches.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return std::nullopt;
    crypto_hash_sha256_state state;
    crypto_hash_sha256_init(&state);
    ManifestEntry entry;
    unsigned char block[65536];
    for (;;) {
        ssize_t n = ::read(fd, block, sizeof block);
        // A signal interrupted the read before any data came; trying again loses nothing.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        crypto_hash_sha256_update(&state, block, static_cast<unsigned long long>(n));
        // Counted from the bytes that were hashed rather than asked of the file system, so size
        // and digest describe the same data.
        entry.size += static_cast<uint64_t>(n);
    }
    ::close(fd);
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&state, digest);
    entry.sha256 = toHex(digest, sizeof digest);
    return entry;
}

bool fileMatches(const std::string& path, const ManifestEntry& entry)
{
    // A file that cannot be read gives no entry and so counts as a mismatch.
    auto got = hashFile(path);
    return got && got->size == entry.size && got->sha256 == entry.sha256;
}

} // namespace launcher
