// mkszdd: writes a file in the SZDD compressed form.
//   mkszdd [--literal] [--missing C] INPUT OUTPUT
#include "platform/szdd/szdd_writer.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Packs one file into the SZDD form. Options and file names may come in any order; whatever is not
// taken as an option counts as a file name, and there must be exactly two. The input is read and
// packed in memory before the output is opened, so an unreadable input leaves an existing output
// untouched.
int main(int argc, char** argv)
{
    tools::SzddOptions options;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--literal") == 0)
            options.backReferences = false;
        else if (std::strcmp(argv[i], "--missing") == 0 && i + 1 < argc)
            options.missingChar = argv[++i][0];
        else
            files.push_back(argv[i]);
    }
    if (files.size() != 2) {
        std::fprintf(stderr, "usage: mkszdd [--literal] [--missing C] INPUT OUTPUT\n");
        return 2;
    }
    std::ifstream in(files[0], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "mkszdd: cannot read %s\n", files[0].c_str());
        return 1;
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> packed = tools::writeSzdd(bytes.data(), bytes.size(), options);
    std::ofstream out(files[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(packed.data()), static_cast<std::streamsize>(packed.size()));
    // This one check covers a failed open, a failed write and buffered bytes that cannot be
    // flushed, since the stream keeps its error state.
    if (!out.flush()) {
        std::fprintf(stderr, "mkszdd: cannot write %s\n", files[1].c_str());
        return 1;
    }
    return 0;
}
