#include "platform/expand/expand.h"

#include "platform/files/write_all.h"

#include <mspack.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace plat {
namespace {

constexpr uint8_t kSignature[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
constexpr uint8_t kQbasicSignature[8] = {'S', 'Z', ' ', 0x88, 0xF0, 0x27, 0x33, 0xD1};

// Where the bytes come from and go to: a descriptor or memory. The
// decompressor names its files "in" and "out"; this system maps the names.
struct Ends {
    int inFd = -1;
    const uint8_t* inBytes = nullptr;
    size_t inSize = 0;
    size_t inAt = 0;
    int outFd = -1;
    std::vector<uint8_t>* outBytes = nullptr;
    // What goes to outFd gathers here into writes of kPendingBytes: the
    // decoder hands its output over a byte at a time, and one system call
    // per byte made a file of megabytes cost seconds of a core.
    std::vector<uint8_t> pending;
    uint64_t limit = 0;    // the header's length
    uint64_t written = 0;  // bytes kept (at most limit)
    bool writeFailed = false;
};

struct System {
    mspack_system base;
    Ends* ends;
};

struct File {
    Ends* ends;
    bool input;
};

mspack_file* openFile(mspack_system* self, const char* name, int mode)
{
    Ends* ends = reinterpret_cast<System*>(self)->ends;
    bool input = std::strcmp(name, "in") == 0 && mode == MSPACK_SYS_OPEN_READ;
    bool output = std::strcmp(name, "out") == 0 && mode == MSPACK_SYS_OPEN_WRITE;
    if (!input && !output)
        return nullptr;
    return reinterpret_cast<mspack_file*>(new File{ends, input});
}

void closeFile(mspack_file* file) { delete reinterpret_cast<File*>(file); }

int readFile(mspack_file* file, void* buffer, int bytes)
{
    File* f = reinterpret_cast<File*>(file);
    if (!f->input || bytes < 0)
        return -1;
    Ends& e = *f->ends;
    if (e.inBytes) {
        size_t n = std::min(static_cast<size_t>(bytes), e.inSize - e.inAt);
        std::memcpy(buffer, e.inBytes + e.inAt, n);
        e.inAt += n;
        return static_cast<int>(n);
    }
    // Short reads mean the end to the decompressor: fill what can be filled.
    int got = 0;
    while (got < bytes) {
        ssize_t n = ::read(e.inFd, static_cast<uint8_t*>(buffer) + got, static_cast<size_t>(bytes - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += static_cast<int>(n);
    }
    return got;
}

constexpr size_t kPendingBytes = 64 * 1024;

// Writes what has gathered for outFd; false, with writeFailed set, when the
// file does not take it (a full disk).
bool flushPending(Ends& e)
{
    if (e.pending.empty())
        return true;
    bool written = writeAll(e.outFd, e.pending.data(), e.pending.size());
    e.pending.clear();
    if (!written)
        e.writeFailed = true;
    return written;
}

int writeFile(mspack_file* file, void* buffer, int bytes)
{
    File* f = reinterpret_cast<File*>(file);
    if (f->input || bytes < 0)
        return -1;
    Ends& e = *f->ends;
    // What decodes past the header's length is cut off (and taken as
    // written, so that the decoder finishes its input).
    uint64_t keep = std::min<uint64_t>(static_cast<uint64_t>(bytes), e.limit - e.written);
    const uint8_t* data = static_cast<const uint8_t*>(buffer);
    if (keep > 0) {
        std::vector<uint8_t>& out = e.outBytes ? *e.outBytes : e.pending;
        out.insert(out.end(), data, data + keep);
        if (!e.outBytes && e.pending.size() >= kPendingBytes && !flushPending(e))
            return -1;
        e.written += keep;
    }
    return bytes;
}

int seekFile(mspack_file* file, off_t offset, int mode)
{
    File* f = reinterpret_cast<File*>(file);
    if (!f->input)
        return -1;
    Ends& e = *f->ends;
    if (e.inBytes) {
        off_t base = mode == MSPACK_SYS_SEEK_START ? 0
                     : mode == MSPACK_SYS_SEEK_CUR ? static_cast<off_t>(e.inAt)
                                                   : static_cast<off_t>(e.inSize);
        off_t to = base + offset;
        if (to < 0 || to > static_cast<off_t>(e.inSize))
            return -1;
        e.inAt = static_cast<size_t>(to);
        return 0;
    }
    int whence = mode == MSPACK_SYS_SEEK_START ? SEEK_SET : mode == MSPACK_SYS_SEEK_CUR ? SEEK_CUR : SEEK_END;
    return ::lseek(e.inFd, offset, whence) < 0 ? -1 : 0;
}

off_t tellFile(mspack_file* file)
{
    File* f = reinterpret_cast<File*>(file);
    Ends& e = *f->ends;
    if (!f->input)
        return static_cast<off_t>(e.written);
    return e.inBytes ? static_cast<off_t>(e.inAt) : ::lseek(e.inFd, 0, SEEK_CUR);
}

void message(mspack_file*, const char*, ...) {}
void* allocate(mspack_system*, size_t bytes) { return std::malloc(bytes); }
void release(void* p) { std::free(p); }
void copy(void* from, void* to, size_t bytes) { std::memmove(to, from, bytes); }

// Runs the decompressor over the ends (the input is at its start).
ExpandResult decompress(Ends& ends, uint64_t cap)
{
    System system{};
    system.base.open = &openFile;
    system.base.close = &closeFile;
    system.base.read = &readFile;
    system.base.write = &writeFile;
    system.base.seek = &seekFile;
    system.base.tell = &tellFile;
    system.base.message = &message;
    system.base.alloc = &allocate;
    system.base.free = &release;
    system.base.copy = &copy;
    system.ends = &ends;
    msszdd_decompressor* d = mspack_create_szdd_decompressor(&system.base);
    if (!d)
        return ExpandResult::Failed;
    ExpandResult result = ExpandResult::Failed;
    if (msszddd_header* header = d->open(d, "in")) {
        if (header->length >= 0 && static_cast<uint64_t>(header->length) <= cap) {
            ends.limit = static_cast<uint64_t>(header->length);
            int error = d->extract(d, header, "out");
            if (ends.outFd >= 0)
                flushPending(ends);
            // The decoder reports a read error at a truncated end; the
            // length check below tells a short file either way.
            if (ends.writeFailed || (error != MSPACK_ERR_OK && error != MSPACK_ERR_READ))
                result = ExpandResult::Failed;
            else
                result = ends.written == ends.limit ? ExpandResult::Expanded : ExpandResult::Short;
        }
        d->close(d, header);
    }
    mspack_destroy_szdd_decompressor(d);
    return result;
}

} // namespace

bool hasSzddSignature(const uint8_t* bytes, size_t n)
{
    return n >= 8 && (std::memcmp(bytes, kSignature, 8) == 0 || std::memcmp(bytes, kQbasicSignature, 8) == 0);
}

ExpandResult expandBytes(const uint8_t* bytes, size_t n, std::vector<uint8_t>& out, uint64_t limit)
{
    out.clear();
    if (!hasSzddSignature(bytes, n)) {
        if (n > limit)
            return ExpandResult::Failed;
        out.assign(bytes, bytes + n);
        return ExpandResult::Copied;
    }
    Ends ends;
    ends.inBytes = bytes;
    ends.inSize = n;
    ends.outBytes = &out;
    return decompress(ends, limit);
}

ExpandResult expandFile(const std::string& source, const std::string& target)
{
    int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return ExpandResult::Failed;
    int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (out < 0) {
        ::close(in);
        return ExpandResult::Failed;
    }
    uint8_t head[8];
    Ends ends;
    ends.inFd = in;
    ends.outFd = out;
    ExpandResult result = ExpandResult::Failed;
    ssize_t got = ::pread(in, head, sizeof head, 0);
    if (got >= 0 && hasSzddSignature(head, static_cast<size_t>(got))) {
        result = decompress(ends, UINT64_MAX);
    } else if (got >= 0) {
        result = ExpandResult::Copied;
        uint8_t block[65536];
        for (;;) {
            ssize_t n = ::read(in, block, sizeof block);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 || (n > 0 && !writeAll(out, block, static_cast<size_t>(n))))
                result = ExpandResult::Failed;
            if (n <= 0)
                break;
        }
    }
    ::close(in);
    // A failed flush is a failed write (a full disk shows here on some file systems).
    if (::close(out) != 0 && (result == ExpandResult::Expanded || result == ExpandResult::Copied))
        result = ExpandResult::Failed;
    return result;
}

} // namespace plat
