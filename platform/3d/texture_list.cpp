/*
 * Keeps decoded pictures in memory beside the device textures made from them. Adding reads and
 * decodes a file once; restoring creates textures from the stored pictures without touching the
 * disk, so a release can be followed by a restore on another device. Lookups go through one
 * linear, case-blind search.
 */
#include "platform/3d/texture_list.h"

#include "platform/encoding/ascii_case.h"
#include "platform/files/paths.h"
#include "platform/picture/bmp_decode.h"

#include <fstream>
#include <iterator>

namespace plat3d {

namespace {

// Texture files are small pictures; anything larger is not one.
constexpr std::streamsize textureMaxFileSize = 64 << 20;

} // namespace

const TextureList::Entry* TextureList::find(std::string_view name) const
{
    for (const Entry& e : entries_) {
        if (plat::equalsAsciiNoCase(e.name, name)) {
            return &e;
        }
    }
    return nullptr;
}

bool TextureList::contains(std::string_view name) const { return find(name) != nullptr; }

Result TextureList::addTexture(std::string_view fileName, bool transparentBlack)
{
    // A repeated name succeeds without reading the file, and the first transparentBlack setting
    // stays.
    if (contains(fileName)) {
        return ok3d;
    }
    std::ifstream in(plat::resolvePath(fileName), std::ios::binary);
    if (!in) {
        return failed3d;
    }
    std::vector<uint8_t> bytes;
    char buffer[65536];
    // The last, short read fails the stream but still delivers bytes, hence the gcount test: 70000
    // bytes arrive as 65536, then 4464.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.insert(bytes.end(), buffer, buffer + in.gcount());
        if (std::streamsize(bytes.size()) > textureMaxFileSize) {
            return failed3d;
        }
    }
    Entry e;
    e.name = std::string(fileName);
    e.transparentBlack = transparentBlack;
    if (!plat::decodeBmp(bytes.data(), bytes.size(), e.picture)) {
        return failed3d;
    }
    entries_.push_back(std::move(e));
    return ok3d;
}

Result TextureList::restoreAll(Device3D& device)
{
    Result result = ok3d;
    for (Entry& e : entries_) {
        if (!e.texture) {
            e.texture = device.createTexture(e.picture.view(), e.transparentBlack);
            if (!e.texture) {
                result = failed3d;
            }
        }
    }
    return result;
}

// The list keeps ownership; the pointer is good until releaseAll or clear.
Texture* TextureList::surface(std::string_view name) const
{
    const Entry* e = find(name);
    return e ? e->texture.get() : nullptr;
}

std::string TextureList::nameOf(const Texture* texture) const
{
    for (const Entry& e : entries_) {
        // Unrestored entries hold a null texture, so without the null test a null argument would
        // match the first of them.
        if (texture != nullptr && e.texture.get() == texture) {
            return e.name;
        }
    }
    return "";
}

void TextureList::releaseAll()
{
    for (Entry& e : entries_) {
        e.texture.reset();
    }
}

void TextureList::clear() { entries_.clear(); }

} // namespace plat3d
