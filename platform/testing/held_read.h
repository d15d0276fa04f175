#pragma once
// A program held as it reads one file: a FIFO in the file's place, which
// blocks the reader until something writes. The test knows the program has
// come that far once the FIFO has a reader, and can then end it there (a
// kill, a signal) with everything before that file done.
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat::test {

class HeldRead {
public:
    // Puts a FIFO in place of `file`.
    explicit HeldRead(std::filesystem::path file) : file_(std::move(file))
    {
        std::error_code ec;
        std::filesystem::remove(file_, ec);
        made_ = ::mkfifo(file_.c_str(), 0600) == 0;
    }
    ~HeldRead()
    {
        if (writer_ >= 0)
            ::close(writer_);
    }
    HeldRead(const HeldRead&) = delete;
    HeldRead& operator=(const HeldRead&) = delete;

    // Waits up to `ms` for a program to open the file for reading; true
    // once one has (it then waits for bytes that never come).
    bool reached(int ms = 30000)
    {
        for (int waited = 0; made_ && writer_ < 0 && waited < ms; waited += 50) {
            writer_ = ::open(file_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer_ < 0)
                ::usleep(50000);
        }
        return writer_ >= 0;
    }

private:
    std::filesystem::path file_;
    bool made_ = false;
    int writer_ = -1;
};

} // namespace plat::test
