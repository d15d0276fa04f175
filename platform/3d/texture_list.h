#pragma once
// The named texture list: textures are added by file name (BMP files found
// in the program's folder without regard to case), restored onto a device
// as a whole, looked up by name without regard to case, and released from
// the device while the list and its names stay.
#include "platform/3d/device.h"

#include <string>
#include <string_view>
#include <vector>

namespace plat3d {

class TextureList {
public:
    // Adds a name (once; a name already listed is kept as it is). 0, or
    // failed3d when the file cannot be read as a BMP picture.
    Result addTexture(std::string_view fileName, bool transparentBlack = false);
    // Makes a device texture of every listed picture that has none.
    Result restoreAll(Device3D& device);
    // The device texture of a name, or null (not listed or not restored).
    Texture* surface(std::string_view name) const;
    // Drops every device texture; the names and pictures stay.
    void releaseAll();
    // Forgets everything.
    void clear();

    // The listed name of a device texture ("" for none): tests read draws by it.
    std::string nameOf(const Texture* texture) const;

    std::size_t size() const { return entries_.size(); }
    bool contains(std::string_view name) const;

private:
    struct Entry {
        std::string name;
        bool transparentBlack = false;
        plat::Picture picture;
        std::unique_ptr<Texture> texture;
    };
    const Entry* find(std::string_view name) const;
    std::vector<Entry> entries_;
};

} // namespace plat3d
