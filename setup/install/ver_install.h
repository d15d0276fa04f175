#pragma once
// `VerInstallFile`, ours: installs one shared file into a system folder by
// way of a temporary copy beside the target, comparing version, language and
// code page from the version sidecars ("<name>.verinfo") of the source and
// of the installed file (a file without one is not compared). The result is a
// set of bits; 0 means installed.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace setup {

enum : uint32_t {
    VIF_TEMPFILE = 0x00001,          // the temporary copy was left for the caller
    VIF_MISMATCH = 0x00002,          // language or code page differ
    VIF_SRCOLD = 0x00004,            // the new file's version is older
    VIF_DIFFLANG = 0x00008,
    VIF_DIFFCODEPG = 0x00010,
    VIF_WRITEPROT = 0x00040,         // the target cannot be written
    VIF_FILEINUSE = 0x00080,
    VIF_OUTOFSPACE = 0x00100,
    VIF_ACCESSVIOLATION = 0x00200,
    VIF_SHARINGVIOLATION = 0x00400,
    VIF_CANNOTCREATE = 0x00800,      // the temporary copy could not be made
    VIF_CANNOTDELETE = 0x01000,
    VIF_CANNOTRENAME = 0x02000,
    VIF_CANNOTDELETECUR = 0x04000,
    VIF_OUTOFMEMORY = 0x08000,
    VIF_CANNOTREADSRC = 0x10000,
    VIF_CANNOTREADDST = 0x20000,
};

enum : uint32_t { VIFF_FORCEINSTALL = 0x1, VIFF_DONTDELETEOLD = 0x2 };

// Tells whether a target is in use (a file that cannot be replaced now);
// empty: nothing is.
using FileInUse = std::function<bool(const std::filesystem::path& target)>;

// Asked with a whole temporary file just before it takes the name `target`
// by a rename; false (with the error number) leaves the name as it is.
using BeforeNaming = std::function<bool(const std::filesystem::path& temporary, const std::filesystem::path& target,
                                        int& error)>;

// Installs the file `source` as `target` (both disk paths, the target as it
// is spelt on disk when it exists). `temporary` holds the temporary copy a
// previous call left (empty: none) and, on return, the one left now
// (VIF_TEMPFILE); the caller removes it when it gives up.
// `beforeReplacing` is called with the target just before it is replaced
// (the new file in place, its version record written over the old one's);
// false leaves it as it is and gives VIF_CANNOTCREATE. `beforeNaming` is
// asked before the new file, and then its version record, take their
// names; false gives VIF_CANNOTRENAME (the file) or leaves the old record.
using BeforeReplacing = std::function<bool(const std::filesystem::path& target)>;
uint32_t verInstallFile(uint32_t flags, const std::filesystem::path& source, const std::filesystem::path& target,
                        std::filesystem::path& temporary, const FileInUse& inUse = {},
                        const BeforeReplacing& beforeReplacing = {}, const BeforeNaming& beforeNaming = {});

// Copies a file through a temporary file beside the target and a rename,
// keeping the source's permission bits; false with the error number. A
// program (by its first bytes, see plat::startsAsProgram, or as the caller
// says with `program`) is made executable where it is readable.
// `beforeNaming` is asked before the copy takes the target's name.
bool copyFileReplacing(const std::filesystem::path& source, const std::filesystem::path& target, int& error,
                       bool program = false, const BeforeNaming& beforeNaming = {});

} // namespace setup
