// Packed pictures come from the billiards client's folder: any bytes, plain
// or inside a gzip stream, must load into a picture that the headers' sizes
// describe, or be refused with one of the loader's results.
#include "billiards/assets/pvk_image.h"

#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// The bytes as a gzip stream, so that the stream's content is what the fuzzer varies.
std::vector<uint8_t> gzip(const uint8_t* data, size_t size)
{
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        std::abort();
    }
    std::vector<uint8_t> out(deflateBound(&z, uLong(size)) + 32);
    z.next_in = const_cast<Bytef*>(data);
    z.avail_in = uInt(size);
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) {
        std::abort();
    }
    out.resize(out.size() - z.avail_out);
    deflateEnd(&z);
    return out;
}

} // namespace

// The first byte chooses: odd, the rest is packed first; even, it is read as it stands.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20)) {
        return 0;
    }
    const std::vector<uint8_t> file = (data[0] & 1) ? gzip(data + 1, size - 1) : std::vector<uint8_t>(data + 1, data + size);
    const int fd = memfd_create("pvk", 0);
    if (fd < 0) {
        return 0;
    }
    if (!file.empty() && write(fd, file.data(), file.size()) != ssize_t(file.size())) {
        close(fd);
        return 0;
    }
    lseek(fd, 0, SEEK_SET);
    gzFile stream = gzdopen(fd, "rb");
    if (stream == nullptr) {
        close(fd);
        return 0;
    }
    plat::Picture picture;
    // A small cap keeps each run quick; the loader's own cap is tested by the unit tests.
    const int32_t result = billiards::loadPvkStream(stream, picture, 1u << 20);
    gzclose(stream);
    if (result != billiards::PvkLoaded) {
        if (picture.valid() || (result != billiards::PvkShortHeader && result != billiards::PvkOutOfMemory &&
                                result != billiards::PvkReadError)) {
            std::abort();
        }
        return 0;
    }
    if (!picture.valid() || picture.width() > 4096 || picture.height() > 4096) {
        std::abort();
    }
    volatile uint32_t sum = 0;
    for (int64_t i = 0; i < int64_t(picture.width()) * picture.height(); ++i) {
        sum = sum + picture.pixels()[i];
    }
    return 0;
}
