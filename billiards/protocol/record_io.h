#pragma once
// One description of each record serves both directions. A record's
// `fields(io, record)` names every field once, in the order of the record
// table, with its offset, its kind and the check a received value passes;
// RecordReader walks it to fill the record from a block through the bounded
// BlockReader, RecordWriter walks the same description to write the block.
// The checks act on reading only: the writer sends what the record holds.
#include "billiards/protocol/game_block.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace billiards {

// How many entries of `entrySize` from `first` a count may name: the count
// itself, cut to the block and to `capacity`; none for a count below 1.
inline int entriesToRead(int32_t count, size_t first, size_t entrySize, int capacity)
{
    int fit = first < kGameMessageSize ? static_cast<int>((kGameMessageSize - first) / entrySize) : 0;
    return std::clamp(count, 0, std::min(fit, capacity));
}

class RecordReader {
public:
    static constexpr bool reads = true;

    explicit RecordReader(const GameBlock& block, size_t base = 0) : block_(block), in_(block), base_(base) {}

    // False once a field refused its value (a real not finite, an index out of range).
    bool ok() const { return ok_; }

    void i32(size_t at, int32_t& v) { v = in_.i32(base_ + at); }
    // A value that passes `check` on reading (a clamp, an out-of-range value mapped to -1).
    template <class Check>
    void i32(size_t at, int32_t& v, Check check)
    {
        v = check(in_.i32(base_ + at));
    }
    // An index the record is refused for when it is not 0..end-1.
    void index(size_t at, int32_t& v, int32_t end)
    {
        i32(at, v);
        ok_ = ok_ && v >= 0 && v < end;
    }
    // A value the sender always writes; nothing to read.
    void constant(size_t, int32_t) {}
    template <size_t N>
    void ints(size_t at, std::array<int32_t, N>& v)
    {
        for (size_t i = 0; i < N; ++i)
            i32(at + 4 * i, v[i]);
    }

    // A real the record is refused for when it is not finite.
    void real(size_t at, float& v)
    {
        v = in_.f32(base_ + at);
        ok_ = ok_ && std::isfinite(v);
    }
    template <size_t N>
    void reals(size_t at, std::array<float, N>& v)
    {
        for (size_t i = 0; i < N; ++i)
            real(at + 4 * i, v[i]);
    }
    // Reals kept as they came, finite or not; the record says what it does with them.
    template <size_t N>
    void realsAsSent(size_t at, std::array<float, N>& v)
    {
        for (size_t i = 0; i < N; ++i)
            v[i] = in_.f32(base_ + at + 4 * i);
    }

    // A text of a field `width` bytes wide (cut inside it, see BlockReader::text).
    void text(size_t at, size_t width, std::string& s) { s = in_.text(base_ + at, width); }

    // A record within the record, at `at`, read by its own description.
    template <class E>
    void record(size_t at, E& e)
    {
        RecordReader sub(block_, base_ + at);
        fields(sub, e);
        ok_ = ok_ && sub.ok_;
    }
    // Entries of `entrySize` from `first`, as many as `count` names, cut to the
    // block and to `capacity`.
    template <class E>
    void entries(int32_t count, size_t first, size_t entrySize, int capacity, std::vector<E>& v)
    {
        v.assign(entriesToRead(count, base_ + first, entrySize, capacity), E{});
        for (size_t i = 0; i < v.size(); ++i)
            record(first + entrySize * i, v[i]);
    }
    // Entries whose count, at `countAt`, is their number.
    template <class E>
    void counted(size_t countAt, size_t first, size_t entrySize, int capacity, std::vector<E>& v)
    {
        entries(in_.i32(base_ + countAt), first, entrySize, capacity, v);
    }

private:
    const GameBlock& block_;
    BlockReader in_;
    size_t base_;
    bool ok_ = true;
};

class RecordWriter {
public:
    static constexpr bool reads = false;

    explicit RecordWriter(GameBlock& block, size_t base = 0) : block_(block), out_(block), base_(base) {}

    void i32(size_t at, int32_t v) { out_.i32(base_ + at, v); }
    template <class Check>
    void i32(size_t at, int32_t v, Check)
    {
        i32(at, v);
    }
    void index(size_t at, int32_t v, int32_t) { i32(at, v); }
    void constant(size_t at, int32_t v) { i32(at, v); }
    template <size_t N>
    void ints(size_t at, const std::array<int32_t, N>& v)
    {
        for (size_t i = 0; i < N; ++i)
            i32(at + 4 * i, v[i]);
    }

    void real(size_t at, float v) { out_.f32(base_ + at, v); }
    template <size_t N>
    void reals(size_t at, const std::array<float, N>& v)
    {
        for (size_t i = 0; i < N; ++i)
            real(at + 4 * i, v[i]);
    }
    template <size_t N>
    void realsAsSent(size_t at, const std::array<float, N>& v)
    {
        reals(at, v);
    }

    void text(size_t at, size_t width, const std::string& s) { out_.text(base_ + at, width, s); }

    template <class E>
    void record(size_t at, E& e)
    {
        RecordWriter sub(block_, base_ + at);
        fields(sub, e);
    }
    // The first `capacity` entries; the count is a field of its own.
    template <class E>
    void entries(int32_t, size_t first, size_t entrySize, int capacity, std::vector<E>& v)
    {
        int n = std::min(static_cast<int>(v.size()), capacity);
        for (int i = 0; i < n; ++i)
            record(first + entrySize * i, v[i]);
    }
    // The first `capacity` entries and their number at `countAt`.
    template <class E>
    void counted(size_t countAt, size_t first, size_t entrySize, int capacity, std::vector<E>& v)
    {
        i32(countAt, std::min(static_cast<int>(v.size()), capacity));
        entries(0, first, entrySize, capacity, v);
    }

private:
    GameBlock& block_;
    BlockWriter out_;
    size_t base_;
};

// Reads a record by its description; every field the block does not name
// keeps its default. False when a field refused its value.
template <class R>
bool readRecord(const GameBlock& b, R& r)
{
    r = R{};
    RecordReader io(b);
    fields(io, r);
    return io.ok();
}

// Writes a record by its description into a block of `code`.
template <class R>
GameBlock writeRecord(int32_t code, const R& r)
{
    GameBlock b = blockOf(code);
    RecordWriter io(b);
    // The writer only reads the record: the description takes it by
    // reference for the reader's sake.
    fields(io, const_cast<R&>(r));
    return b;
}

} // namespace billiards
