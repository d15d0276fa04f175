/*
 * Pulls a whole file into memory in one go: seeking to the end gives the size, and a single read
 * then has to deliver exactly that many bytes.
 */
#include "framework2d/gfx/file_bytes.h"

#include "platform/files/paths.h"

#include <cstdio>
#include <memory>

namespace fw2d {

bool readAssetFile(const char* fileName, std::vector<uint8_t>& out)
{
    out.clear();
    if (!fileName)
        return false;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(plat::openFile(fileName, "rb"), &std::fclose);
    if (!file)
        return false;
    if (std::fseek(file.get(), 0, SEEK_END) != 0)
        return false;
    const long size = std::ftell(file.get());
    if (size < 0 || static_cast<unsigned long>(size) > assetFileMax || std::fseek(file.get(), 0, SEEK_SET) != 0)
        return false;
    out.resize(static_cast<std::size_t>(size));
    // An empty file succeeds with an empty vector; a short read clears the buffer, so no failure
    // leaves partial data behind.
    if (size > 0 && std::fread(out.data(), 1, out.size(), file.get()) != out.size()) {
        out.clear();
        return false;
    }
    return true;
}

} // namespace fw2d
