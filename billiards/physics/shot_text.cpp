/*
 * Reads shots from text, writes them back and compares an outcome with a stored one. parseShotText
 * strips comments, splits each line into words and hands them to ShotParser, which collects them
 * in one current shot until "shot", "end" or the end of the text closes it. formatShotCase writes
 * the same keywords, with reals in hex so that parsing restores their bits. expectationOf reduces
 * an outcome to the stored form, and outcomeMatches uses it to find the first difference.
 */
#include "billiards/physics/shot_text.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace billiards {

namespace {

std::vector<std::string> words(std::string_view line)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        // Carriage return counts as a blank, so lines ending in CR LF split the same way as those
        // ending in LF.
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            ++i;
        }
        // Trailing blanks leave start at the end of the line; without this test they would add an
        // empty word.
        if (i > start) {
            out.emplace_back(line.substr(start, i - start));
        }
    }
    return out;
}

// Succeeds only if strtod consumed the whole word: "12x" stops at x and fails, and an empty word
// converts nothing. value is written even on failure.
bool readDouble(const std::string& word, double& value)
{
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    return end != word.c_str() && *end == '\0';
}

// Converts straight to float; going through double could round twice and change the last bit.
bool readFloat(const std::string& word, float& value)
{
    char* end = nullptr;
    value = std::strtof(word.c_str(), &end);
    return end != word.c_str() && *end == '\0';
}

// Decimal only: "0x10" stops at x and fails. A number beyond 64 bits comes back as the nearest
// limit, which callers with an upper bound then reject.
bool readInt(const std::string& word, int64_t& value)
{
    char* end = nullptr;
    value = std::strtoll(word.c_str(), &end, 10);
    return end != word.c_str() && *end == '\0';
}

// index is set only on success, so it can be used directly as a subscript of the 16 balls.
bool readBallIndex(const std::string& word, int32_t& index)
{
    int64_t v = 0;
    if (!readInt(word, v) || v < 0 || v >= tableBalls) {
        return false;
    }
    index = static_cast<int32_t>(v);
    return true;
}

// %a prints the exact binary value, so readDouble gets back the same double.
std::string hex(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%a", v);
    return text;
}

// The parser's state over the lines of one text.
class ShotParser {
public:
    ShotParser(std::vector<ShotCase>& shots, std::string& error) : shots_(shots), error_(error) {}

    // w must not be empty, since w[0] is read at once; parseShotText skips blank lines for that
    // reason. A false return has set error_, and the caller stops there.
    bool line(const std::vector<std::string>& w, int lineNumber)
    {
        line_ = lineNumber;
        const std::string& key = w[0];
        if (key == "shot") {
            if (w.size() != 2) {
                return fail("shot takes a name");
            }
            // Closes the shot before it, which makes "end" optional between named shots.
            finish();
            open_ = true;
            current_.name = w[1];
            return true;
        }
        // Any other keyword opens a shot if none is open; that is how lines without a "shot"
        // before them form an unnamed one.
        open_ = true;
        ShotSetup& s = current_.setup;
        int64_t n = 0;
        if (key == "type") {
            // The size test comes first because the || chain reads w[1] only when it passes. The
            // same order protects the other keywords.
            if (w.size() != 2 || !readInt(w[1], n) || n < 0 || n > 5) {
                return fail("type takes a game type 0..5");
            }
            s.gameType = static_cast<int32_t>(n);
        } else if (key == "cue") {
            if (w.size() != 2 || !readInt(w[1], n) || (n != 0 && n != 1)) {
                return fail("cue takes 0 or 1");
            }
            s.cueBall = static_cast<int32_t>(n);
        } else if (key == "radius") {
            if (w.size() != 2 || !readInt(w[1], n) || n < 1 || n > 100) {
                return fail("radius takes 1..100");
            }
            s.ballRadius = static_cast<int32_t>(n);
        } else if (key == "ball") {
            int32_t i = 0;
            ShotBall b;
            // Parsed into a local, so a bad line leaves the stored ball as it was. A fifth word is
            // accepted only if it is "out".
            if ((w.size() != 4 && w.size() != 5) || !readBallIndex(w[1], i) || !readDouble(w[2], b.x) ||
                !readDouble(w[3], b.y) || (w.size() == 5 && w[4] != "out")) {
                return fail("ball takes an index 0..15, x, y and optionally out");
            }
            b.inPlay = w.size() == 5 ? 0 : 1;
            s.balls[i] = b;
        } else if (key == "aim") {
            // Reads directly into the setup; a failure on y leaves x changed, but the failed shot
            // is not added to the list.
            if (w.size() != 3 || !readFloat(w[1], s.aimX) || !readFloat(w[2], s.aimY)) {
                return fail("aim takes x and y");
            }
        } else if (key == "power") {
            if (w.size() != 2 || !readInt(w[1], n) || n < 0 || n > 100000) {
                return fail("power takes 0..100000");
            }
            s.power = static_cast<int32_t>(n);
        } else if (key == "spin") {
            if (w.size() != 3 || !readDouble(w[1], s.sideAngle) || !readDouble(w[2], s.vertAngle)) {
                return fail("spin takes a side and a vertical angle");
            }
        } else if (key == "steps") {
            if (w.size() != 2 || !readInt(w[1], n) || n < 0) {
                return fail("steps takes a count");
            }
            // The first outcome keyword creates the expectation. Fields that get no line of their
            // own keep their zero defaults, and outcomeMatches compares those too.
            expected().steps = n;
        } else if (key == "digest") {
            char* end = nullptr;
            uint64_t d = w.size() == 2 ? std::strtoull(w[1].c_str(), &end, 16) : 0;
            // With a wrong word count end is still null; the size test ahead of it prevents the
            // dereference.
            if (w.size() != 2 || end == w[1].c_str() || *end != '\0') {
                return fail("digest takes 16 hex digits");
            }
            expected().digest = d;
        } else if (key == "result") {
            if (w.size() != 2 || !readInt(w[1], n) || n < -100 || n > 100) {
                return fail("result takes a number");
            }
            expected().result = static_cast<int32_t>(n);
        } else if (key == "final") {
            int32_t i = 0;
            ShotFinalBall b;
            if (w.size() != 5 || !readBallIndex(w[1], i) || (w[2] != "in" && w[2] != "out") ||
                !readDouble(w[3], b.x) || !readDouble(w[4], b.y)) {
                return fail("final takes an index, in or out, x and y");
            }
            b.inPlay = w[2] == "in" ? 1 : 0;
            expected().balls[i] = b;
        } else if (key == "end") {
            finish();
        } else {
            return fail("unknown word '" + key + "'");
        }
        return true;
    }

    // Does nothing when no shot is open, so the call at the end of the text adds no extra shot
    // after an "end".
    void finish()
    {
        if (open_) {
            shots_.push_back(std::move(current_));
            // The move copies the plain numbers and leaves them behind; without a fresh ShotCase
            // the next shot would inherit the balls, aim and power of this one.
            current_ = ShotCase{};
            open_ = false;
        }
    }

private:
    ShotExpectation& expected()
    {
        if (!current_.expected) {
            current_.expected.emplace();
        }
        return *current_.expected;
    }

    bool fail(const std::string& message)
    {
        error_ = "line " + std::to_string(line_) + ": " + message;
        return false;
    }

    // Both references belong to the caller and must outlive the parser. Shots closed before an
    // error stay in the list.
    std::vector<ShotCase>& shots_;
    std::string& error_;
    ShotCase current_;
    bool open_ = false;  // current_ holds a shot begun
    int line_ = 0;
};

} // namespace

bool parseShotText(std::string_view text, std::vector<ShotCase>& shots, std::string& error)
{
    ShotParser parser(shots, error);
    int lineNumber = 0;
    std::size_t pos = 0;
    // The <= gives a last line without a newline its turn. For "a\nb" pos goes 0, 2, 4 and stops
    // past the size of 3; an empty text makes one pass over an empty line.
    while (pos <= text.size()) {
        std::size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) {
            eol = text.size();
        }
        std::string_view line = text.substr(pos, eol - pos);
        ++lineNumber;
        // The cut applies anywhere in the line, even inside a word, so a shot name cannot contain
        // '#'.
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        std::vector<std::string> w = words(line);
        if (!w.empty() && !parser.line(w, lineNumber)) {
            return false;
        }
        pos = eol + 1;
    }
    // Stores a last shot that has no "end" line.
    parser.finish();
    return true;
}

ShotExpectation expectationOf(const ShotOutcome& outcome)
{
    ShotExpectation e;
    e.steps = outcome.steps;
    e.digest = outcome.digest;
    e.result = outcome.result;
    for (int32_t i = 0; i < tableBalls; ++i) {
        e.balls[i] = {outcome.balls[i].inPlay, outcome.balls[i].x, outcome.balls[i].y};
    }
    return e;
}

std::string formatShotCase(const ShotCase& shot)
{
    std::ostringstream out;
    if (!shot.name.empty()) {
        out << "shot " << shot.name << "\n";
    }
    const ShotSetup& s = shot.setup;
    out << "type " << s.gameType << "\n";
    out << "cue " << s.cueBall << "\n";
    // A radius of 0 means the default and is left out, as the parser accepts only 1..100.
    if (s.ballRadius > 0) {
        out << "radius " << s.ballRadius << "\n";
    }
    for (int32_t i = 0; i < tableBalls; ++i) {
        const ShotBall& b = s.balls[i];
        // An out-of-play ball at (0, 0) equals the default and is skipped; one with a position is
        // written so that the position survives.
        if (b.inPlay || b.x != 0.0 || b.y != 0.0) {
            out << "ball " << i << " " << hex(b.x) << " " << hex(b.y) << (b.inPlay ? "" : " out") << "\n";
        }
    }
    // The floats widen to double without loss, so readFloat restores the same bits.
    out << "aim " << hex(s.aimX) << " " << hex(s.aimY) << "\n";
    out << "power " << s.power << "\n";
    out << "spin " << hex(s.sideAngle) << " " << hex(s.vertAngle) << "\n";
    if (shot.expected) {
        const ShotExpectation& e = *shot.expected;
        char digest[32];
        // Padded to 16 digits, so leading zeros are kept: 0xab becomes 00000000000000ab.
        std::snprintf(digest, sizeof digest, "%016" PRIx64, e.digest);
        out << "steps " << e.steps << "\n";
        out << "digest " << digest << "\n";
        out << "result " << e.result << "\n";
        for (int32_t i = 0; i < tableBalls; ++i) {
            const ShotFinalBall& b = e.balls[i];
            out << "final " << i << (b.inPlay ? " in " : " out ") << hex(b.x) << " " << hex(b.y) << "\n";
        }
    }
    out << "end\n";
    return out.str();
}

bool outcomeMatches(const ShotOutcome& outcome, const ShotExpectation& expected, std::string& difference)
{
    const ShotExpectation got = expectationOf(outcome);
    // Comes first because the figures of a run cut off by the step bound describe no finished
    // shot.
    if (!outcome.finished) {
        difference = "the balls did not come to rest";
        return false;
    }
    if (got.steps != expected.steps) {
        difference = "steps " + std::to_string(got.steps) + ", expected " + std::to_string(expected.steps);
        return false;
    }
    for (int32_t i = 0; i < tableBalls; ++i) {
        const ShotFinalBall& g = got.balls[i];
        const ShotFinalBall& e = expected.balls[i];
        // memcmp compares bits, not values: 0.0 against -0.0 is a difference, while a NaN matches
        // an identical NaN.
        if (g.inPlay != e.inPlay || std::memcmp(&g.x, &e.x, sizeof g.x) != 0 ||
            std::memcmp(&g.y, &e.y, sizeof g.y) != 0) {
            difference = "ball " + std::to_string(i) + " ends " + (g.inPlay ? "in " : "out ") + hex(g.x) + " " +
                         hex(g.y) + ", expected " + (e.inPlay ? "in " : "out ") + hex(e.x) + " " + hex(e.y);
            return false;
        }
    }
    // Tested after the step count and the final balls, so a mismatch here means the runs parted on
    // the way and still ended alike.
    if (got.digest != expected.digest) {
        difference = "the steps' digest differs (the paths differ before the end)";
        return false;
    }
    if (got.result != expected.result) {
        difference = "result " + std::to_string(got.result) + ", expected " + std::to_string(expected.result);
        return false;
    }
    return true;
}

} // namespace billiards
