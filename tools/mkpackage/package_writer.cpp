/*
 * Turns a folder of files into an install package: it can convert a template into the CP949 setup
 * file, then writes a sorted list of the files with their total size, version sidecars and, on
 * request, registry values. parsePackageArguments fills the PackageOptions that makePackage works
 * through. The setup file has to be in place first, because the list takes its shared file names
 * from it and the registry step its settings. Some failures end the run at once; others are
 * reported, let the later steps go on and only turn the result to false.
 */
#include "tools/mkpackage/package_writer.h"

#include "platform/encoding/cp949.h"
#include "platform/files/atomic_file.h"
#include "setup/config/comma_line.h"
#include "setup/config/install_folder.h"
#include "setup/config/install_list.h"
#include "setup/config/setup_file.h"
#include "setup/registry/main_registry.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace tools {
namespace fs = std::filesystem;

namespace {

std::optional<setup::VersionInfo> parseVersionArgument(std::string_view text)
{
    std::size_t c1 = text.find(','), c2 = c1 == std::string_view::npos ? c1 : text.find(',', c1 + 1);
    if (c2 == std::string_view::npos)
        return std::nullopt;
    auto version = setup::parseFileVersion(text.substr(0, c1));
    auto number = [](std::string_view s) -> std::optional<uint16_t> {
        unsigned v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // The whole text must be digits, so "949x" fails because parsing stops before its end. The
        // range check comes before the cast, which would otherwise turn 65536 into 0.
        if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v > 0xFFFF)
            return std::nullopt;
        return static_cast<uint16_t>(v);
    };
    auto language = number(text.substr(c1 + 1, c2 - c1 - 1));
    auto codePage = number(text.substr(c2 + 1));
    if (!version || !language || !codePage)
        return std::nullopt;
    return setup::VersionInfo{*version, *language, *codePage};
}

// True when `relative` is one of the paths or lies under one of them.
template <typename Paths>
bool isUnder(const std::string& relative, const Paths& paths)
{
    for (const std::string& e : paths) {
        // The character after the prefix must be a slash: "data" covers "data" and "data/a.bmp"
        // but not "data2/a.bmp". Entries therefore need forward slashes and no slash at the end,
        // and letter case counts.
        if (relative == e || (relative.size() > e.size() && relative.compare(0, e.size(), e) == 0 && relative[e.size()] == '/'))
            return true;
    }
    return false;
}

// True when `relative` lies on the way to one of the paths (a folder above it).
bool leadsTo(const std::string& relative, const std::vector<std::string>& paths)
{
    for (const std::string& p : paths) {
        // For "maps/snow", "maps" leads to it but "map" does not. The path itself does not count
        // either; isUnder covers that case.
        if (p.size() > relative.size() && p.compare(0, relative.size(), relative) == 0 && p[relative.size()] == '/')
            return true;
    }
    return false;
}

// The [Shared File] names of the package's setup file.
std::set<std::string> sharedFileNames(const fs::path& setupFile)
{
    std::set<std::string> names;
    uint32_t count = setup::readInt(setupFile, setup::keys::sharedFileCount);
    // The lines are numbered from 1. The cap of 10000 bounds the loop when the setup file gives an
    // absurd count, and lines that do not parse are passed over.
    for (uint32_t i = 1; i <= count && i <= 10000; ++i) {
        if (auto line = setup::parseSharedFileLine(
                setup::readListLine(setupFile, setup::keys::sharedFileCount.section, i, setup::sharedFileLineBuffer)))
            names.insert(plat::cp949ToUtf8(line->name));
    }
    return names;
}

// Returns false without writing a list when the folder cannot be read or the total is too large. A
// file whose name cannot be listed also makes the result false, but the list is still written
// without it.
bool writeInstallList(const PackageOptions& options, std::ostream& out, std::ostream& err)
{
    const fs::path setupFile = options.folder / setup::setupFileName;
    // Entries are relative to the package folder, so a shared file "x.dll" is left out at the top
    // while "sub/x.dll" stays listed. The list must not contain itself, as its size is not known
    // until it is written.
    std::set<std::string> excluded(options.excluded.begin(), options.excluded.end());
    excluded.insert(setup::setupFileName);
    excluded.insert(setup::installListName);
    for (const std::string& name : sharedFileNames(setupFile))
        excluded.insert(name);

    std::vector<std::string> paths;  // CP949, backslashes
    uint64_t total = 0;
    bool ok = true;
    std::error_code ec;
    // increment(ec) reports a read error instead of throwing. The error ends the loop, so it has
    // to be checked after it to tell a complete walk from a broken one.
    for (auto it = fs::recursive_directory_iterator(options.folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        std::string relative = fs::relative(it->path(), options.folder).generic_string();
        bool wanted = options.only.empty() || isUnder(relative, options.only);
        // Exclusion wins over --only. With --only maps/snow, the folder "maps" is not wanted
        // itself but has to be entered to reach "maps/snow"; a folder "sound" is neither, so the
        // walk skips its whole content.
        if (isUnder(relative, excluded) || (!wanted && !leadsTo(relative, options.only))) {
            if (it->is_directory())
                it.disable_recursion_pending();
            continue;
        }
        if (!wanted)
            continue;  // a folder on the way to a listed one
        // Folders get no entry of their own; they show only in the paths of their files. Version
        // sidecars are left out too, so writing them after the list does not make it outdated.
        if (it->is_directory() || relative.ends_with(setup::versionInfoSuffix))
            continue;
        // is_regular_file follows links, so links need their own test. Such an entry is reported
        // but does not make the run fail.
        if (!it->is_regular_file() || it->is_symlink()) {
            err << "mkpackage: " << relative << " is not a plain file; left out\n";
            continue;
        }
        if (relative.find('\\') != std::string::npos) {
            err << "mkpackage: " << relative << " has a backslash in its name, which the list reads as a folder\n";
            ok = false;
            continue;
        }
        auto bytes = plat::exactCp949(relative);
        // The length is counted in CP949 bytes, where a Hangul syllable takes two, with one byte
        // kept beyond the text.
        if (!bytes || bytes->size() + 1 > setup::maxListedPathBytes) {
            err << "mkpackage: " << relative << (bytes ? " is longer than 259 bytes\n" : " has no CP949 form\n");
            ok = false;
            continue;
        }
        // Replacing byte by byte cannot damage a two-byte character, since no CP949 trail byte has
        // the value of a slash.
        std::replace(bytes->begin(), bytes->end(), '/', '\\');
        paths.push_back(*bytes);
        total += it->file_size();
    }
    if (ec) {
        err << "mkpackage: cannot read " << options.folder.string() << ": " << ec.message() << "\n";
        return false;
    }
    // The sum is kept in 64 bits so that passing 4294967295 can be seen here; the cast below then
    // loses nothing.
    if (total > 0xFFFFFFFFu) {
        err << "mkpackage: the files need " << total << " bytes, more than the list's 32-bit total holds\n";
        return false;
    }
    // A directory walk has no defined order; sorting makes the same files give the same list.
    std::sort(paths.begin(), paths.end());
    if (!plat::writeFileAtomically(options.folder / setup::installListName,
                                   setup::encodeInstallList(static_cast<uint32_t>(total), paths))) {
        err << "mkpackage: cannot write " << (options.folder / setup::installListName).string() << "\n";
        return false;
    }
    out << "install list: " << paths.size() << " files, " << total << " bytes\n";
    return ok;
}

} // namespace

std::optional<PackageOptions> parsePackageArguments(const std::vector<std::string>& args, std::ostream& err)
{
    PackageOptions options;
    bool haveFolder = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option that lacks its value matches none of the value branches and ends in the last
        // one, as an unknown option does. An option that takes a value takes whatever comes next,
        // even text starting with "--".
        bool hasValue = i + 1 < args.size();
        if (a == "--template" && hasValue) {
            options.setupTemplate = args[++i];
        } else if (a == "--only" && hasValue) {
            options.only.push_back(args[++i]);
        } else if (a == "--exclude" && hasValue) {
            options.excluded.push_back(args[++i]);
        } else if (a == "--verinfo" && hasValue) {
            const std::string& v = args[++i];
            std::size_t eq = v.find('=');
            auto info = eq == std::string::npos ? std::nullopt : parseVersionArgument(std::string_view(v).substr(eq + 1));
            // The test of info comes first, so a missing "=" never reaches the name check. The
            // name has to be bare because makePackage appends it directly to the package folder.
            if (!info || !setup::isBareName(v.substr(0, eq))) {
                err << "mkpackage: --verinfo wants NAME=VERSION,LANGUAGE,CODEPAGE (as a.dll=1.2.3.4,1042,949), not " << v << "\n";
                return std::nullopt;
            }
            options.versionInfos.emplace_back(v.substr(0, eq), *info);
        } else if (a == "--registry") {
            options.registry = true;
        } else if (a == "--install-folder" && hasValue) {
            options.installFolder = args[++i];
        } else if (!a.starts_with("--") && !haveFolder) {
            options.folder = a;
            haveFolder = true;
        } else {
            // Clearing the flag doubles as the error mark: a second folder or an unknown option
            // leads to the usage text even if a folder was already found.
            haveFolder = false;
            break;
        }
    }
    if (!haveFolder) {
        err << "usage: mkpackage [--template FILE] [--only PATH]... [--exclude PATH]... [--verinfo NAME=VERSION,LANGUAGE,CODEPAGE]...\n"
               "                 [--registry [--install-folder DIR]] PACKAGE_FOLDER\n";
        return std::nullopt;
    }
    return options;
}

bool makePackage(const PackageOptions& options, const plat::RegistryStore& store, std::ostream& out, std::ostream& err)
{
    std::error_code ec;
    // With the error code, a missing folder gives false instead of an exception.
    if (!fs::is_directory(options.folder, ec)) {
        err << "mkpackage: " << options.folder.string() << " is not a folder\n";
        return false;
    }
    const fs::path setupFile = options.folder / setup::setupFileName;
    if (options.setupTemplate) {
        auto text = plat::readWholeFile(*options.setupTemplate, 1u << 20);
        auto bytes = text ? plat::exactCp949(*text) : std::nullopt;
        if (!bytes) {
            err << "mkpackage: " << options.setupTemplate->string()
                << (text ? " has characters without a CP949 form\n" : " cannot be read\n");
            return false;
        }
        if (!plat::writeFileAtomically(setupFile, *bytes)) {
            err << "mkpackage: cannot write " << setupFile.string() << "\n";
            return false;
        }
        out << "setup file: " << setupFile.string() << "\n";
    }
    bool ok = writeInstallList(options, out, err);
    // Runs even if the list step failed, and one sidecar that cannot be written does not stop the
    // others.
    for (const auto& [name, info] : options.versionInfos) {
        fs::path sidecar = options.folder / (name + setup::versionInfoSuffix);
        if (!plat::writeFileAtomically(sidecar, setup::formatVersionInfo(info))) {
            err << "mkpackage: cannot write " << sidecar.string() << "\n";
            ok = false;
        }
    }
    if (options.registry) {
        setup::InstallState state;
        state.installerFolder = options.folder;
        state.setupPath = setupFile;
        // The setup path must be set before this call, which reads the settings. The folder found
        // there is the default, and --install-folder replaces it; without --registry that option
        // has no effect.
        setup::readInstallSettings(state);
        std::optional<std::string> folder = state.installFolder;
        if (options.installFolder)
            folder = setup::folderTextOfTyped(*options.installFolder);
        if (folder)
            state.installFolder = *folder;
        // The values name the folder as the installer's folder step makes it.
        if (!folder || !setup::settleInstallFolder(state)) {
            err << "mkpackage: the install folder "
                << (options.installFolder ? *options.installFolder : plat::cp949ToUtf8(state.installFolder))
                << " cannot be named in CP949 (below the home folder, whose own name is left out)\n";
            return false;
        }
        // By now the list and sidecars are on disk, and they stay there if the registry step
        // fails. The caller chooses the store that receives the values.
        setup::MainRegistryResult result = setup::writeMainRegistry(state, store);
        if (result != setup::MainRegistryResult::done) {
            err << "mkpackage: the [Main Registry] step "
                << (result == setup::MainRegistryResult::malformedLine   ? "ended at a malformed value line\n"
                    : result == setup::MainRegistryResult::keyNotCreated ? "could not make a key\n"
                                                                         : "could not write a value\n");
            ok = false;
        } else {
            out << "registry values written for " << plat::cp949ToUtf8(state.installFolder) << "\n";
        }
    }
    return ok;
}

} // namespace tools
