#pragma once
// Work that may open a FIFO for reading, where the opening waits for a
// writer that never comes: the work runs on a thread of its own while the
// FIFO is watched for a reader. A reader found is let through (the FIFO is
// opened for writing and closed again, which ends its wait and gives its
// reads an end), so the work ends either way and a test fails instead of
// hanging.
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>

#include <fcntl.h>
#include <unistd.h>

namespace plat::test {

// True when the FIFO had a reader while `work` ran; `work` has ended.
inline bool fifoReadDuring(const std::filesystem::path& fifo, const std::function<void()>& work)
{
    std::future<void> done = std::async(std::launch::async, work);
    bool read = false;
    while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        // Opening for writing without waiting succeeds only while the FIFO
        // has a reader.
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0) {
            read = true;
            ::close(writer);
        }
    }
    done.get();
    return read;
}

} // namespace plat::test
