#pragma once
// The five error tables of the game-server socket: the text shown for each
// error number, by the operation that failed, and the caption of its box.
// Texts and captions are UTF-8 here; the boxes get them as CP949.
#include <string>

namespace fw2d {

enum class SocketErrorTable {
    Startup,        // start of the socket library
    CreateSocket,   // creation of the socket
    SelectEvents,   // asking for the notifications
    Connect,        // the connect call
    Receive,        // receive errors (netShowError)
};

// The box text for the error number (the connect table's fallback carries the number).
std::string socketErrorText(SocketErrorTable table, int code);
const char* socketErrorCaption(SocketErrorTable table);
// Shows the table's box without owner, with OK.
void showSocketError(SocketErrorTable table, int code);

} // namespace fw2d
