/*
 * Turns a Winsock error number into the text and caption of a message box. The caller names the
 * operation that failed, which picks one of five constant tables; the number is searched in it,
 * and a number it lacks gets that operation's own fallback text. Everything stays UTF-8 until
 * showSocketError converts text and caption to CP949 on their way to the box. Apart from the
 * tables there is no shared state, so the calls need no order.
 */
#include "framework2d/net/socket_errors.h"

#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"

#include <cstdio>

namespace fw2d {
namespace {

// One row of a table: a Winsock error number and its UTF-8 text. The text is a string literal, so
// pointers to it stay valid for the whole run.
struct Entry {
    int code;
    const char* text;
};

// Walks the table from the top and returns the first match, so a second row with the same number
// would never be shown. N comes from the array itself, so adding a row needs no count changed
// elsewhere.
template <size_t N>
const char* lookup(const Entry (&table)[N], int code)
{
    for (const Entry& e : table)
        if (e.code == code)
            return e.text;
    // Null rather than a default text, because the fallback differs from one operation to the next
    // and the caller picks it.
    return nullptr;
}

// The tables are kept apart because one number is worded differently by operation: 10050 gives
// "The network subsystem has failed." for a connect but "Network subsystem failed" for a receive.
// Merging them would change what the player reads.
const Entry kStartup[] = {
    {10036, "A blocking Windows Sockets 1.1 operation is in progress. "},
    {10067, "Limit on the number of tasks supported by the Windows Sockets implementation has been reached."},
    {10091, "Indicates that the underlying network subsystem is not ready for network communication."},
    {10092,
     "The version of Windows Sockets support requested is not provided by this particular Windows Sockets "
     "implementation. "},
};

const Entry kCreate[] = {
    {10024, "No more socket descriptors are available."},
    {10036,
     "A blocking Windows Sockets 1.1 call is in progress, or the service provider is still processing a "
     "callback function."},
    {10041, "The specified protocol is the wrong type for this socket."},
    {10043, "The specified protocol is not supported."},
    {10044, "The specified socket type is not supported in this address family."},
    {10047, "The specified address family is not supported."},
    {10050, "The network subsystem or the associated service provider has failed."},
    {10055, "No buffer space is available. The socket cannot be created."},
    {10093, "A successful WSAStartup must occur before using this function."},
};

const Entry kSelect[] = {
    {10022,
     "Indicates that one of the specified parameters was invalid such as the window handle not referring to an "
     "existing window, or the specified socket is in an invalid state."},
    {10036,
     "A blocking Windows Sockets 1.1 call is in progress, or the service provider is still processing a "
     "callback function."},
    {10038, "The descriptor is not a socket."},
    {10050, "The network subsystem has failed."},
    {10093, "A successful WSAStartup must occur before using this function. "},
};

// Timeout (10060) and refusal (10061) have Korean texts here, while the receive table words the
// same two numbers in English. The tests compare both Korean texts exactly.
const Entry kConnect[] = {
    {10004, "The (blocking) Windows Socket 1.1 call was canceled through WSACancelBlockingCall."},
    {10013,
     "Attempt to connect datagram socket to broadcast address failed because setsockopt option SO_BROADCAST is "
     "not enabled."},
    {10014,
     "The name or the namelen parameter is not a valid part of the user address space, the namelen parameter "
     "is too small, or the name parameter contains incorrect address format for the associated address "
     "family."},
    {10022,
     "The parameter s is a listening socket, or the destination address specified is not consistent with that "
     "of the constrained group the socket belongs to."},
    {10036,
     "A blocking Windows Sockets 1.1 call is in progress, or the service provider is still processing a "
     "callback function."},
    {10037, "A nonblocking connect call is in progress on the specified socket."},
    {10038, "The descriptor is not a socket."},
    {10047, "Addresses in the specified family cannot be used with this socket."},
    {10048,
     "The socket's local address is already in use and the socket was not marked to allow address reuse with "
     "SO_REUSEADDR. This error usually occurs when executing bind, but could be delayed until this function if "
     "the bind was to a partially wild-card address (involving ADDR_ANY) and if a specific address needs to be "
     "committed at the time of this function."},
    {10049, "The remote address is not a valid address (such as ADDR_ANY)."},
    {10050, "The network subsystem has failed."},
    {10051, "The network cannot be reached from this host at this time."},
    {10055, "No buffer space is available. The socket cannot be connected."},
    {10056, "The socket is already connected (connection-oriented sockets only)."},
    {10060, "연결 시간이 초과 되었습니다."},
    {10061, "서버에 연결이 안됩니다."},
    {10093, "A successful WSAStartup must occur before using this function."},
};

// Wider than receiving alone needs: it also holds numbers from name lookup (11001 to 11004) and
// library start (10091 to 10093). The socket tests expect no box for 10053 and 10054, although
// both have a text here.
const Entry kReceive[] = {
    {10004, "Blocking call cancelled"},
    {10022, "app version not supported by DLL"},
    {10024, "no file descriptors available"},
    {10035, "socket marked as non-blocking and SO_LINGER set not 0"},
    {10036, "Blocking operation in progress"},
    {10038, "descriptor is not a socket"},
    {10041, "protocol wrong type for this socket"},
    {10043, "specified protocol not supported"},
    {10044, "socket type not supported for address family"},
    {10047, "address family not supported"},
    {10048, "address already in use"},
    {10049, "address not available"},
    {10050, "Network subsystem failed"},
    {10053, "connection aborted"},
    {10054, "connection reset"},
    {10055, "no buffer space available"},
    {10057, "not connected"},
    {10060, "connection timed out"},
    {10061, "connection refused"},
    {10064, "host down"},
    {10065, "host unreachable"},
    {10091, "WinSock not present or not responding"},
    {10092, "version of WinSock not supported"},
    {10093, "WSA Startup not initialized"},
    {11001, "Authoritive: Host not found"},
    {11002, "Non-authoritive: host not found or server failure"},
    {11003, "Non-recoverable: refused or not implemented"},
    {11004, "Valid name, no data record for type"},
};

} // namespace

// Returns a std::string, not a pointer, because the connect fallback is put together in a local
// buffer that is gone after the return.
std::string socketErrorText(SocketErrorTable table, int code)
{
    const char* text = nullptr;
    // The fallback texts differ in spacing from one operation to another, and the tests compare
    // them character by character, so they cannot be folded into one constant.
    switch (table) {
    case SocketErrorTable::Startup:
        text = lookup(kStartup, code);
        return text ? text : "윈속 초기화 에러";
    case SocketErrorTable::CreateSocket:
        text = lookup(kCreate, code);
        return text ? text : "알수 없는 에러입니다.";
    case SocketErrorTable::SelectEvents:
        text = lookup(kSelect, code);
        return text ? text : "알 수 없는 에러 입니다.";
    case SocketErrorTable::Connect: {
        text = lookup(kConnect, code);
        if (text)
            return text;
        // The fixed part takes 34 bytes in UTF-8 and an int at most 11 more, so with the NUL 46 of
        // the 64 bytes are enough. Error 10107, which the table lacks, ends the text with "10107".
        char buf[64];
        std::snprintf(buf, sizeof buf, "알 수 없는 에러 입니다.  %d", code);
        return buf;
    }
    case SocketErrorTable::Receive:
        text = lookup(kReceive, code);
        return text ? text : "알수 없는 에러 입니다.";
    }
    // Reached only by a value that is none of the five enumerators. A new enumerator needs a case
    // here and in socketErrorCaption, or its box has neither text nor caption.
    return {};
}

// Asking for notifications and connecting share one caption, so just the text tells those two
// failures apart. The pointers returned are literals and need no freeing.
const char* socketErrorCaption(SocketErrorTable table)
{
    switch (table) {
    case SocketErrorTable::Startup: return "윈속 초기화 에러!!";
    case SocketErrorTable::CreateSocket: return "소켓생성 에러!!";
    case SocketErrorTable::SelectEvents:
    case SocketErrorTable::Connect: return "연결 에러!!";
    case SocketErrorTable::Receive: return "경고";
    }
    return "";
}

// The conversion comes last, so lookup and fallback work on UTF-8 alone; a text converted earlier
// would be converted twice here.
void showSocketError(SocketErrorTable table, int code)
{
    plat::messageBox(0, plat::cp949(socketErrorText(table, code)), plat::cp949(socketErrorCaption(table)),
                     plat::MB_OK);
}

} // namespace fw2d
