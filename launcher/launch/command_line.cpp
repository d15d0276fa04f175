/*
 * Turns the launcher's command line into a portal address and login values. parseCommandLine picks
 * one form by the first word or by a word found in the line, and that form's function fills the
 * target and, for the launch modes, the login values. Each form finishes its checks before it
 * writes, so a refused line leaves both structures as they were. The launch file, registry and
 * atom table are reached only through LaunchEnvironment. After a success the portal host is copied
 * from the target into the launch values, so the two agree.
 */
#include "launcher/launch/command_line.h"

#include "launcher/launch/credential.h"
#include "launcher/launch/scan_fields.h"
#include "launcher/launch/string_table.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace launcher {
namespace {

constexpr int kDefaultPort = 4110;
constexpr int kGatewayPortCount = 3;
constexpr size_t kHostMax = 259;
constexpr size_t kLaunchFilePathMax = 255;
constexpr size_t kEncodedIdMax = 59;
constexpr size_t kEncodedIdMaxMode3 = 51;
constexpr size_t kMode3RestMax = 511;

// The texts of the forms' failures.
constexpr const char* kLaunchFileFailed = "서버와 연결에 실패 했습니다.\r\n다시 시도하여 주십시요.";
constexpr const char* kRegistryFailed = "레지스트리 오류:관리자에게 문의하십시오.";
constexpr const char* kParseError1 = "ParseError1:관리자에게 문의하십시오.";
constexpr const char* kParseError2 = "ParseError2:관리자에게 문의하십시오.";
constexpr const char* kParseError3 = "ParseError3:관리자에게 문의하십시오.";
constexpr const char* kWrongAccess = "오류:비정상적으로 접근하셨습니다.관리자에게 문의하십시오.";
constexpr const char* kQuillaRefused = "이버전은 Quilla용이 아닙니다. Quilla전용을 사용하세요.";

ParseOutcome goOn() { return {}; }
ParseOutcome fail(const char* text) { return {ParseOutcome::Kind::showAndQuit, text}; }
ParseOutcome failString(int id) { return fail(launcherString(id)); }

// Words separated by any of "\t\n\r ".
std::vector<std::string> splitWords(std::string_view s)
{
    std::vector<std::string> words;
    size_t at = 0;
    auto sep = [](char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; };
    while (at < s.size()) {
        while (at < s.size() && sep(s[at]))
            ++at;
        size_t start = at;
        while (at < s.size() && !sep(s[at]))
            ++at;
        // Trailing separators leave start at the end of the text; without this test they would add
        // an empty word.
        if (at > start)
            words.emplace_back(s.substr(start, at - start));
    }
    return words;
}

// A missing word reads as empty, so the forms can ask for optional words without checking the
// count first.
std::string word(const std::vector<std::string>& words, size_t i) { return i < words.size() ? words[i] : std::string(); }

// A port word where the form allows it to be missing: its number when it is
// a port, else nothing (missing, not positive, or above 65535).
std::optional<int> optionalPort(const std::string& w)
{
    int64_t n = leadingNumber(w);
    if (n < 1 || n > 65535)
        return std::nullopt;
    return static_cast<int>(n);
}

// Seven characters make one group, so a limit of 59 really admits at most 56 characters, or 8
// groups, and 51 admits 49, or 7 groups. An empty id passes, so a caller that cannot accept one
// must test for it.
bool validEncodedId(const std::string& id, size_t max) { return id.size() <= max && id.size() % 7 == 0; }

bool contains(std::string_view line, std::string_view what) { return line.find(what) != std::string_view::npos; }

std::string upperCase(std::string_view s)
{
    std::string upper(s);
    // toupper is undefined for negative values other than EOF, and a plain char above 127 may be
    // negative, hence the cast.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

// Mode "1": host, id, extra word.
ParseOutcome formOne(const std::vector<std::string>& words, const LauncherSettings& settings, LaunchValues& values,
                     PortalTarget& target)
{
    std::string host = word(words, 1);
    if (host.size() > kHostMax)
        return fail(kLaunchFileFailed);
    target.portalHost = host;
    // This mode's id arrives in plain form, so the login id and the token are the same word and
    // nothing is decoded.
    values.loginId = values.idToken = word(words, 2);
    values.extraToken = word(words, 3);
    values.passwordValue = settings.passwordValueA;
    return goOn();
}

// Modes "2" and "5": the rest of the line names the launch file.
ParseOutcome formLaunchFile(std::string_view line, int mode, const LauncherSettings& settings, LaunchEnvironment& env,
                            LaunchValues& values, PortalTarget& target)
{
    // The path is everything after the first blank rather than the second word, so a path that
    // contains blanks stays whole.
    size_t blank = line.find(' ');
    std::string path = blank == std::string_view::npos ? std::string() : std::string(line.substr(blank + 1));
    if (path.empty() || path.size() > kLaunchFilePathMax)
        return fail(kLaunchFileFailed);
    std::optional<std::string> text = env.readLaunchFile(path);
    if (!text)
        return fail(kLaunchFileFailed);
    std::vector<std::string> words = splitWords(*text);
    const std::string encoded = word(words, 0);
    const std::string host = word(words, 1);
    if (encoded.empty() || !validEncodedId(encoded, kEncodedIdMax) || host.size() > kHostMax)
        return fail(kLaunchFileFailed);  // the file stays for a look
    // The file goes only after its words have passed the checks; the words are copies, so nothing
    // below needs it any more.
    env.deleteLaunchFile(path);

    values.idToken = encoded;
    values.loginId = decodeCredential(encoded, settings.decodeKey, settings.bitTable);
    values.passwordValue = settings.passwordValueB;
    values.launchModeNumber = mode;
    target.portalHost = host;
    // A missing or unusable port does not fail the launch; it falls back to 4110.
    target.basePort = optionalPort(word(words, 2)).value_or(kDefaultPort);
    // The game server is optional: a host that is missing or too long, or a bad port, just leaves
    // its field unset. The two are judged separately, so one can be set without the other.
    if (mode == 5) {
        std::string gameHost = word(words, 3);
        if (!gameHost.empty() && gameHost.size() <= kHostMax)
            values.mode5Host = gameHost;
        values.mode5Port = optionalPort(word(words, 4));
    }
    return goOn();
}

// The special mode: host, port, optional id, a fifth word that is skipped.
ParseOutcome formSpecial(const std::vector<std::string>& words, const LauncherSettings& settings, LaunchValues& values,
                         PortalTarget& target)
{
    std::string host = word(words, 1);
    if (host.size() > kHostMax)
        return fail(kLaunchFileFailed);
    target.portalHost = host;
    target.basePort = optionalPort(word(words, 2)).value_or(kDefaultPort);
    std::string id = word(words, 3);
    // Without a fourth word the id comes from the settings; the token always equals the login id
    // here.
    values.loginId = values.idToken = id.empty() ? settings.specialModeDefaultId : id;
    values.passwordValue = settings.passwordValueA;
    values.extraToken = settings.passwordValueA;
    return goOn();
}

// Mode "3": plain id, encoded id, game argument, host, optional port.
ParseOutcome formThree(std::string_view line, const LauncherSettings& settings, LaunchEnvironment& env,
                       LaunchValues& values, PortalTarget& target)
{
    std::optional<std::string> keyText = env.hashKey();
    // The key is needed to compare the two ids further down, so without it the launch stops before
    // the line is even split.
    if (!keyText)
        return fail(kRegistryFailed);
    auto key = static_cast<int32_t>(leadingNumber(*keyText));
    size_t blank = line.find(' ');
    std::string_view rest = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
    if (rest.size() > kMode3RestMax)
        return fail(kWrongAccess);
    std::vector<std::string> words = splitWords(rest);
    // The error number tells how far the line got: no words gives ParseError1, one word
    // ParseError2, and two or three words ParseError3. Only the fifth word, the port, may be
    // missing.
    if (words.size() < 1)
        return fail(kParseError1);
    if (words.size() < 2)
        return fail(kParseError2);
    if (words.size() < 4)
        return fail(kParseError3);
    const std::string& plain = words[0];
    const std::string& encoded = words[1];
    // The encoded id must decode to exactly the plain id beside it. The key is the one from the
    // registry, not the decodeKey of the settings that the launch file modes use.
    if (!validEncodedId(encoded, kEncodedIdMaxMode3) || words[3].size() > kHostMax ||
        decodeCredential(encoded, key, settings.bitTable) != plain)
        return fail(kWrongAccess);
    values.loginId = plain;
    values.idToken = encoded;
    values.launchGameArgument = words[2];
    values.passwordValue = settings.passwordValueB;
    target.portalHost = words[3];
    target.basePort = optionalPort(word(words, 4)).value_or(kDefaultPort);
    return goOn();
}

// "CHOL", the gateway program's process, host, port.
ParseOutcome formChol(std::string_view line, PortalTarget& target)
{
    auto f = scanFields(line, "susd");
    // The count is tested first, because the later conditions index the fields and rely on all
    // four being there.
    if (f.size() != 4 || f[0].word != "CHOL" || f[0].word.size() > 31 || f[2].word.empty() ||
        f[2].word.size() > 127 || f[3].number == 0 || f[3].number < 0 || f[3].number > 65535)
        return failString(182);
    target.gatewayMode = 1;
    target.gatewayWindow = static_cast<uint32_t>(f[1].number);
    target.portalHost = f[2].word;
    target.basePort = static_cast<int>(f[3].number);
    return goOn();
}

// "UNITEL IP host PO port", with "SID sid" after it when the line holds "SID".
ParseOutcome formUnitel(std::string_view line, PortalTarget& target)
{
    std::string blanked(line);
    // Turning "&" and ":" into blanks lets a line such as "UNITEL IP:host&PO:23" be read with the
    // same layout as one written with blanks.
    std::replace(blanked.begin(), blanked.end(), '&', ' ');
    std::replace(blanked.begin(), blanked.end(), ':', ' ');
    bool withSid = contains(blanked, "SID");
    auto f = scanFields(blanked, withSid ? "ssssdss" : "ssssd");
    bool ok = f.size() == (withSid ? 7u : 5u) && f[0].word == "UNITEL" && f[1].word == "IP" && f[3].word == "PO" &&
              !f[2].word.empty() && f[2].word.size() <= 23 && f[4].number > 0 && f[4].number <= 65535;
    // Fields 5 and 6 exist only in the seven-field layout, so they are tested only after the count
    // has been confirmed.
    if (ok && withSid)
        ok = f[5].word == "SID" && f[6].word.size() <= 19;
    if (!ok)
        return failString(142);
    target.portalHost = f[2].word;
    target.basePort = static_cast<int>(f[4].number);
    if (withSid)
        target.gatewayGreeting = f[6].word;
    return goOn();
}

// "now host port".
ParseOutcome formNow(std::string_view line, PortalTarget& target)
{
    auto f = scanFields(line, "ssd");
    if (f.size() != 3 || f[0].word != "now" || f[1].word.empty() || f[1].word.size() > 127 || f[2].number <= 0 ||
        f[2].number > 65535)
        return failString(143);
    target.portalHost = f[1].word;
    target.basePort = static_cast<int>(f[2].number);
    return goOn();
}

// The eleven fields of the netsgo gateway's line.
ParseOutcome formNetsgo(std::string_view line, LaunchEnvironment& env, PortalTarget& target)
{
    auto f = scanFields(line, "sssddsdssdd");
    // The fifth field is a number of ports counted up from the fourth, and the last of them must
    // not pass 65535: a first port of 65530 allows at most 6, which are 65530 to 65535.
    bool ok = f.size() == 11 && !f[0].word.empty() && f[0].word.size() <= 63 && !f[1].word.empty() &&
              f[1].word.size() <= 63 && !f[2].word.empty() && f[2].word.size() <= 127 && f[3].number > 0 &&
              f[3].number <= 65535 && f[4].number >= 1 && f[4].number <= 65535 - f[3].number + 1 &&
              !f[5].word.empty() && f[5].word.size() <= 127 && f[6].number != 0 && f[7].word.size() <= 67 &&
              f[8].word == "netsgo" && f[9].number >= 1 && f[9].number <= 0xFFFF && f[10].number >= 1000 &&
              f[10].number <= 0x7FFFFFFF && f[6].number >= -0x7FFFFFFF && f[6].number <= 0x7FFFFFFF;
    // The atom is looked up only once its number is known to lie in 1 to 0xFFFF, so the cast loses
    // nothing. Its name must equal the line's second word.
    if (ok) {
        std::optional<std::string> atom = env.atomName(static_cast<uint32_t>(f[9].number), 64);
        ok = atom && *atom == f[1].word;
    }
    if (!ok)
        return failString(144);
    auto n = [&](size_t i) { return std::to_string(f[i].number); };
    // The greeting is put together again from the parsed fields, with single blanks and freshly
    // written numbers, so it need not match the received line byte for byte.
    target.gatewayGreeting = "pellora.exe " + f[0].word + " " + f[1].word + " " + f[2].word + " " + n(3) + " " + n(4) +
                             " " + f[5].word + " " + n(6) + " " + f[7].word + " netsgo " + n(9) + " " + n(10);
    target.portalHost = f[2].word;
    target.basePort = static_cast<int>(f[3].number);
    target.portCount = static_cast<int>(f[4].number);
    return goOn();
}

// A gateway program on this computer: ports 4110 to 4112 in turn.
ParseOutcome formLocalGateway(PortalTarget& target)
{
    // An empty host means this computer.
    target.portalHost.clear();
    target.basePort = kDefaultPort;
    target.portCount = kGatewayPortCount;
    target.gatewayMode = 0;
    return goOn();
}

} // namespace

ParseOutcome parseCommandLine(std::string_view line, const LauncherSettings& settings, LaunchEnvironment& env,
                              LaunchValues& values, PortalTarget& target)
{
    // The first word runs to the first blank; the forms "1" to "3" then
    // split their words at any of "\t\n\r ".
    std::string_view trimmed = line.substr(std::min(line.find_first_not_of(' '), line.size()));
    // The word ends at a blank only, while splitWords also splits at tabs and line ends. A "1"
    // followed by a tab is therefore not taken as mode "1".
    std::string first(trimmed.substr(0, trimmed.find(' ')));
    std::vector<std::string> words = splitWords(trimmed);

    ParseOutcome outcome;
    // The order of the tests matters. The modes compare the whole first word, but the gateway
    // forms search for their word anywhere in the line, so moving a branch changes which form
    // takes a line that fits two of them.
    if (first == "1") {
        outcome = formOne(words, settings, values, target);
    } else if (first == "2" || first == "5") {
        outcome = formLaunchFile(trimmed, first == "2" ? 2 : 5, settings, env, values, target);
    } else if (!settings.specialModeWord.empty() && first == settings.specialModeWord) {
        // The special word must be set to count; otherwise a blank line, whose first word is empty
        // too, would match it.
        outcome = formSpecial(words, settings, values, target);
    } else if (first == "3") {
        outcome = formThree(trimmed, settings, env, values, target);
    } else if (contains(line, "CHOL")) {
        outcome = formChol(line, target);
    } else if (contains(line, "UNITEL")) {
        outcome = formUnitel(line, target);
    } else if (contains(line, "now")) {
        outcome = formNow(line, target);
    } else if (contains(line, "netsgo")) {
        outcome = formNetsgo(line, env, target);
    } else if (auto f = scanFields(line, "sd"); f.size() == 2 && f[1].number > 0) {
        outcome = formLocalGateway(target);
    } else if (contains(upperCase(line), "QUILLA")) {
        // Reached only when the line is not a word followed by a positive number, since that test
        // comes earlier and starts the local gateway form.
        outcome = fail(kQuillaRefused);
    } else if (!scanFields(line, "s").empty()) {
        outcome = formLocalGateway(target);
    } else {
        // What is left here is a line without a single word.
        outcome = failString(146);
    }
    if (outcome.kind == ParseOutcome::Kind::goOn)
        values.portalHost = target.portalHost;
    return outcome;
}

std::string commandLineFromArguments(int argc, const char* const* argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i) {
        // Counting starts at 1 because argv[0] is the program. Word boundaries inside quotes are
        // lost: one argument "a b" and two arguments a and b give the same line.
        if (i > 1)
            line.push_back(' ');
        line += argv[i];
    }
    return line;
}

} // namespace launcher
