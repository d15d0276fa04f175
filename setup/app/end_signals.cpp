/*
 * Takes the end signals out of the signal handler through a pipe: the handler writes the signal's
 * number as one byte, and a notifier on the read end, served by Qt's event loop, calls `end` with
 * it.
 */
#include "setup/app/end_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace setup {
namespace {

int signalPipe[2] = {-1, -1};

void writeSignal(int signal)
{
    // write() may change errno under the code that the signal interrupted.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] ssize_t n = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

} // namespace

void onEndSignals(std::function<void(int signal)> end)
{
    // A second call finds the pipe open and changes nothing.
    if (signalPipe[0] >= 0 || ::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [end = std::move(end)] {
        unsigned char byte = 0;
        while (::read(signalPipe[0], &byte, 1) == 1)
            end(byte);
    });
    struct sigaction action {};
    action.sa_handler = writeSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}

} // namespace setup
