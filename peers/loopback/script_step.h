#pragma once
// One step of a fake server's script, whatever the protocol: wait for a
// message (or for raw bytes), send bytes, split the next write, close,
// reset, pause, wait for the client to close. `Message` is what the server
// cuts from the client's stream; codeOf(message) names its code.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace peer {

template <class Message>
struct ScriptStepOf {
    enum class Kind { Expect, ExpectRaw, Send, SplitNext, Close, Reset, Pause, ExpectClose };
    using Matcher = std::function<bool(const Message&)>;

    Kind kind = Kind::Pause;
    uint16_t code = 0;           // Expect
    Matcher matches;             // Expect: a further condition, when set
    std::string what;            // Expect: the condition in words, for failures
    uint32_t withinMs = 5000;    // Expect, ExpectRaw, ExpectClose; Pause: how long
    std::vector<uint8_t> bytes;  // ExpectRaw: the bytes awaited; Send: what goes out
    bool scramble = true;        // Send, where the protocol scrambles: false puts the bytes on the wire as they are
    size_t offset = 0;           // SplitNext

    static ScriptStepOf of(Kind kind, uint32_t withinMs = 5000)
    {
        ScriptStepOf s;
        s.kind = kind;
        s.withinMs = withinMs;
        return s;
    }
    static ScriptStepOf expect(uint16_t code, uint32_t withinMs, Matcher matches, std::string what)
    {
        ScriptStepOf s = of(Kind::Expect, withinMs);
        s.code = code;
        s.matches = std::move(matches);
        s.what = std::move(what);
        return s;
    }
    static ScriptStepOf expectRaw(std::vector<uint8_t> bytes, uint32_t withinMs)
    {
        ScriptStepOf s = of(Kind::ExpectRaw, withinMs);
        s.bytes = std::move(bytes);
        return s;
    }
    static ScriptStepOf send(std::vector<uint8_t> bytes, bool scramble = true)
    {
        ScriptStepOf s = of(Kind::Send);
        s.bytes = std::move(bytes);
        s.scramble = scramble;
        return s;
    }
    static ScriptStepOf splitAt(size_t offset)
    {
        ScriptStepOf s = of(Kind::SplitNext);
        s.offset = offset;
        return s;
    }
};

} // namespace peer
