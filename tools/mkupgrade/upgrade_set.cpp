/*
 * Turns a list of source files into a folder that a portal and a download server can serve. Each
 * entry is checked, read, hashed, packed if asked and written under its remote name, while the
 * portal list, the checksums and the manifest grow beside it. Signing comes after the loop,
 * because the manifest must name every file first, and the two text lists are written last.
 */
#include "tools/mkupgrade/upgrade_set.h"

#include "launcher/upgrade/manifest.h"
#include "launcher/upgrade/upgrade_names.h"
#include "platform/files/atomic_file.h"
#include "platform/szdd/szdd_writer.h"

#include <set>
#include <sys/stat.h>

namespace tools {

namespace fs = std::filesystem;

namespace {

bool writeFile(const fs::path& path, const std::string& bytes, std::string& error, mode_t mode = 0644)
{
    std::error_code ec;
    // A remote name can hold a folder, as "SUB/README.TXT" does. An error here is not reported by
    // itself: the write below then fails and gives the message.
    fs::create_directories(path.parent_path(), ec);
    plat::AtomicWriteOptions options;
    options.newFileMode = mode;
    if (!plat::writeFileAtomically(path, bytes, options)) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

// The key files end in a newline that is not part of the key: "ab\r\n" gives "ab".
std::string trimmed(std::string s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' '))
        s.pop_back();
    return s;
}

} // namespace

bool loadOrMakeKeys(const fs::path& keyFolder, std::string& publicKey, std::string& secretKey, std::string& error)
{
    fs::path pub = keyFolder / "upgrade-key.pub";
    fs::path sec = keyFolder / "upgrade-key.secret";
    auto p = plat::readWholeFile(pub, 4096);
    auto s = plat::readWholeFile(sec, 4096);
    // The stored pair is used only when both files can be read. The keys are not checked here;
    // signManifest() refuses a bad secret key later.
    if (p && s) {
        publicKey = trimmed(*p);
        secretKey = trimmed(*s);
        return true;
    }
    std::error_code ec;
    fs::create_directories(keyFolder, ec);
    ::chmod(keyFolder.c_str(), 0700);
    auto [newPublic, newSecret] = launcher::makeSigningKeys();
    // The secret goes first, readable by its owner only; if that write fails, no new public key is
    // written without its secret.
    if (!writeFile(sec, newSecret + "\n", error, 0600) || !writeFile(pub, newPublic + "\n", error))
        return false;
    publicKey = newPublic;
    secretKey = newSecret;
    return true;
}

// Files are written as their entries are handled, so a false return can leave earlier ones in the
// set folder. Without a key folder, publicKey is left as it was.
bool makeUpgradeSet(const UpgradeSetSpec& spec, std::string& publicKey, std::string& error)
{
    std::string portalList;
    std::string sums;
    launcher::UpgradeManifest manifest;
    manifest.version = spec.version;
    std::set<std::string> remoteNames;
    for (const UpgradeSetEntry& entry : spec.entries) {
        std::string name = launcher::lowerAscii949(entry.name);
        auto parts = launcher::gameFileParts(name);
        if (!parts) {
            error = "the name " + entry.name + " is refused";
            return false;
        }
        auto content = plat::readWholeFile(entry.source, size_t{1} << 31);
        // The hash and size in the manifest are those of the source, since the player's copy is
        // the expanded one; the portal list gets the served size. For a compressed file of 5000
        // bytes the manifest says 5000 and the portal list the packed size.
        auto hash = launcher::hashFile(entry.source.string());
        if (!content || !hash) {
            error = "cannot read " + entry.source.string();
            return false;
        }
        std::string served = *content;
        if (entry.compressed) {
            auto packed = writeSzdd(reinterpret_cast<const uint8_t*>(content->data()), content->size());
            served.assign(packed.begin(), packed.end());
        }
        // Shortened names ("~1") of one folder can meet: the set could not
        // tell those files apart.
        std::string remote = launcher::ftpRemoteName(name, entry.compressed);
        // insert() reports false for a name already there: "characters1.dat" and
        // "characters2.dat", both compressed, become CHARAC~1._AT.
        if (!remoteNames.insert(remote).second) {
            error = "two files are served as " + remote;
            return false;
        }
        if (!writeFile(spec.setFolder / remote, served, error))
            return false;
        std::string installed = launcher::joinParts(*parts);
        manifest.files[installed] = *hash;
        portalList += entry.name + "\t" + std::to_string(served.size()) + "\t" + (entry.compressed ? "1" : "0") + "\n";
        sums += hash->sha256 + "  " + installed + "\n";
    }
    if (!spec.keyFolder.empty()) {
        std::string secretKey;
        if (!loadOrMakeKeys(spec.keyFolder, publicKey, secretKey, error))
            return false;
        auto signedList = launcher::signManifest(launcher::manifestText(manifest), secretKey);
        if (!signedList) {
            error = "the key folder's secret key is not a key";
            return false;
        }
        if (!writeFile(spec.setFolder / launcher::ftpRemoteName(spec.manifestName, false), *signedList, error))
            return false;
        // Put in front of the entries, so the signed list is the portal list's first line.
        portalList = spec.manifestName + "\t" + std::to_string(signedList->size()) + "\t0\n" + portalList;
    }
    return writeFile(spec.setFolder / "portal-list.txt", portalList, error) &&
           writeFile(spec.setFolder / "SHA256SUMS", sums, error);
}

} // namespace tools
