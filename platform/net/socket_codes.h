#pragma once
// Numbers the programs' socket code is written against: the event codes of
// a socket notification and the error numbers of their error tables. The
// layer maps the system's errno values onto these so that the programs'
// tables and special cases stay as they are.
#include <cstdint>

namespace plat {

// Event codes in the low word of a socket notification's second parameter.
enum : int {
    FD_READ = 1,
    FD_WRITE = 2,
    FD_OOB = 4,
    FD_ACCEPT = 8,
    FD_CONNECT = 16,
    FD_CLOSE = 32,
};

// Error numbers, in the high word of a notification and from every call.
enum : int {
    WSAEINTR = 10004,
    WSAEBADF = 10009,
    WSAEACCES = 10013,
    WSAEFAULT = 10014,
    WSAEINVAL = 10022,
    WSAEMFILE = 10024,
    WSAEWOULDBLOCK = 10035,
    WSAEINPROGRESS = 10036,
    WSAEALREADY = 10037,
    WSAENOTSOCK = 10038,
    WSAEDESTADDRREQ = 10039,
    WSAEMSGSIZE = 10040,
    WSAEPROTOTYPE = 10041,
    WSAENOPROTOOPT = 10042,
    WSAEPROTONOSUPPORT = 10043,
    WSAESOCKTNOSUPPORT = 10044,
    WSAEOPNOTSUPP = 10045,
    WSAEPFNOSUPPORT = 10046,
    WSAEAFNOSUPPORT = 10047,
    WSAEADDRINUSE = 10048,
    WSAEADDRNOTAVAIL = 10049,
    WSAENETDOWN = 10050,
    WSAENETUNREACH = 10051,
    WSAENETRESET = 10052,
    WSAECONNABORTED = 10053,
    WSAECONNRESET = 10054,
    WSAENOBUFS = 10055,
    WSAEISCONN = 10056,
    WSAENOTCONN = 10057,
    WSAESHUTDOWN = 10058,
    WSAETOOMANYREFS = 10059,
    WSAETIMEDOUT = 10060,
    WSAECONNREFUSED = 10061,
    WSAELOOP = 10062,
    WSAENAMETOOLONG = 10063,
    WSAEHOSTDOWN = 10064,
    WSAEHOSTUNREACH = 10065,
    WSAEPROCLIM = 10067,
    WSASYSNOTREADY = 10091,
    WSAVERNOTSUPPORTED = 10092,
    WSANOTINITIALISED = 10093,
    // A system failure with no counterpart of its own.
    WSASYSCALLFAILURE = 10107,
};

// The error number for an errno value (0 stays 0).
int socketErrorFromErrno(int err);

// The second parameter of a socket notification: event low, error high.
constexpr intptr_t makeSelectReply(int event, int error)
{
    return static_cast<intptr_t>((static_cast<uint32_t>(error) & 0xFFFFu) << 16 |
                                 (static_cast<uint32_t>(event) & 0xFFFFu));
}
constexpr int selectEvent(intptr_t lParam) { return static_cast<int>(lParam & 0xFFFF); }
constexpr int selectError(intptr_t lParam) { return static_cast<int>((lParam >> 16) & 0xFFFF); }

} // namespace plat
