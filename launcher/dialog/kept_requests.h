#pragma once
// The account requests of the person's that a lost connection kept from the
// portal: what was typed for them, offered again once the portal is there
// again, so that nothing has to be typed twice. The passwords and numbers
// in them are wiped when they are let go.
#include "launcher/protocol/account_messages.h"

#include <optional>

namespace launcher {

struct KeptRequests {
    KeptRequests() = default;
    KeptRequests(const KeptRequests&) = delete;
    KeptRequests& operator=(const KeptRequests&) = delete;
    ~KeptRequests() { forget(); }

    // CL_NEW_USER as it would have gone.
    std::optional<NewUserMessage> newUser;
    // CL_USER_INFO_CHANGE as it would have gone.
    std::optional<UserInfoMessage> userInfo;
    // The billing number of CL_PAID_REGISTER (its two parts; the portal's
    // fixed value is added when it goes).
    std::optional<PaidRegisterMessage> billing;

    // Takes the one kept, wiping what stays behind.
    NewUserMessage takeNewUser();
    UserInfoMessage takeUserInfo();
    PaidRegisterMessage takeBilling();
    // Lets every one go.
    void forget();
};

void wipeMessage(NewUserMessage& m);
void wipeMessage(UserInfoMessage& m);
void wipeMessage(PaidRegisterMessage& m);

} // namespace launcher
