// shotrun: runs billiards shots given as text and prints where the balls end.
//
//   shotrun [FILE]            the shots of FILE (or standard input), each
//                             printed with its outcome: steps, a digest of
//                             every step, the shot result and the final
//                             positions as hex doubles
//   shotrun --rewrite FILE    records the outcome of every shot of FILE in it
//                             again (the tests' golden file); review the diff
//
// The text form is described in billiards/physics/shot_text.h.
#include "billiards/physics/shot_text.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: shotrun [FILE]\n       shotrun --rewrite FILE\n");
    return 2;
}

bool readAll(std::istream& in, std::string& text)
{
    std::stringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

// The comment lines at the top of a file, kept when it is rewritten.
std::string leadingComments(const std::string& text)
{
    std::string out;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line) && (line.empty() || line[0] == '#')) {
        out += line + "\n";
    }
    return out;
}

std::string runAll(std::vector<billiards::ShotCase>& shots, bool& allFinished)
{
    std::string out;
    allFinished = true;
    for (std::size_t i = 0; i < shots.size(); ++i) {
        billiards::ShotCase& shot = shots[i];
        const billiards::ShotOutcome outcome = billiards::simulateShot(shot.setup);
        if (!outcome.finished) {
            std::fprintf(stderr, "shotrun: shot %s did not come to rest within %lld steps\n",
                         shot.name.empty() ? std::to_string(i + 1).c_str() : shot.name.c_str(),
                         static_cast<long long>(billiards::defaultShotStepBound));
            allFinished = false;
        }
        shot.expected = billiards::expectationOf(outcome);
        if (i > 0) {
            out += "\n";
        }
        out += billiards::formatShotCase(shot);
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    const bool rewrite = argc == 3 && std::strcmp(argv[1], "--rewrite") == 0;
    if (argc > 3 || (argc == 3 && !rewrite) || (argc == 2 && argv[1][0] == '-' && argv[1][1] != '\0')) {
        return usage();
    }
    std::string text;
    const char* path = rewrite ? argv[2] : (argc == 2 ? argv[1] : nullptr);
    if (path && std::strcmp(path, "-") != 0) {
        std::ifstream in(path, std::ios::binary);
        if (!in || !readAll(in, text)) {
            std::fprintf(stderr, "shotrun: cannot read %s\n", path);
            return 1;
        }
    } else if (!readAll(std::cin, text)) {
        std::fprintf(stderr, "shotrun: cannot read the standard input\n");
        return 1;
    }

    std::vector<billiards::ShotCase> shots;
    std::string error;
    if (!billiards::parseShotText(text, shots, error)) {
        std::fprintf(stderr, "shotrun: %s: %s\n", path ? path : "input", error.c_str());
        return 1;
    }
    if (shots.empty()) {
        std::fprintf(stderr, "shotrun: no shot given\n");
        return 1;
    }
    bool allFinished = true;
    const std::string out = runAll(shots, allFinished);
    if (rewrite) {
        std::string comments = leadingComments(text);
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << comments << out;
        if (!file) {
            std::fprintf(stderr, "shotrun: cannot write %s\n", path);
            return 1;
        }
        std::printf("shotrun: %zu shots recorded in %s\n", shots.size(), path);
    } else {
        std::fwrite(out.data(), 1, out.size(), stdout);
    }
    return allFinished ? 0 : 1;
}
