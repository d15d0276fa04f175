#include "launcher/dialog/kept_requests.h"

#include "launcher/dialog/wipe_text.h"

#include <string>

namespace launcher {
namespace {

// Copies the kept value out and wipes it where it was kept (a move would
// leave the bytes of short texts behind, out of the wipe's reach).
template <typename Message>
Message take(std::optional<Message>& kept)
{
    Message m = kept ? *kept : Message();
    if (kept)
        wipeMessage(*kept);
    kept.reset();
    return m;
}

template <typename Message>
void drop(std::optional<Message>& kept)
{
    if (kept)
        wipeMessage(*kept);
    kept.reset();
}

} // namespace

void wipeMessage(UserInfoMessage& m)
{
    for (std::string* s : {&m.password, &m.name, &m.residentNumber, &m.field60, &m.field20, &m.field30})
        wipe(*s);
}

void wipeMessage(NewUserMessage& m)
{
    wipe(m.userId);
    wipeMessage(m.info);
}

void wipeMessage(PaidRegisterMessage& m)
{
    for (std::string* s : {&m.part1, &m.part2, &m.passwordValue})
        wipe(*s);
}

NewUserMessage KeptRequests::takeNewUser() { return take(newUser); }

UserInfoMessage KeptRequests::takeUserInfo() { return take(userInfo); }

PaidRegisterMessage KeptRequests::takeBilling() { return take(billing); }

void KeptRequests::forget()
{
    drop(newUser);
    drop(userInfo);
    drop(billing);
}

} // namespace launcher
