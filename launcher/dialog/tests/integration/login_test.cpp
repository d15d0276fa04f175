// The automatic login: the login result's table of boxes, idle state and
// next message; the duplicate-login question; the blacklist; a launch
// without a password value.
#include "launcher/dialog/tests/integration/game_fixture.h"

#include "launcher/launch/string_table.h"
#include "platform/encoding/cp949.h"
#include "platform/registry/registry_profile.h"

namespace launcher::testing {
namespace {

using namespace peer;

// One row of the login table: `status` and `accountState` are the two bytes of the login result,
// and `paidBefore` travels earlier, in the game info. `idle` and `proceeds` are independent: in
// the BillingNumberWrong row a box comes and the controls are enabled, yet CL_PROCEED 1 still goes
// out.
struct LoginCase {
    const char* name;
    uint8_t status, accountState, paidBefore;
    int boxId;           // the string of the box, 0 for none; -1 the database box
    bool idle;           // the controls were enabled again (status 108 shown)
    bool proceeds;       // CL_PROCEED 1 follows
    uint8_t paidAfter;
};

// GoogleTest prints a parameter through this operator, so a failed row shows its name instead of
// raw bytes.
std::ostream& operator<<(std::ostream& out, const LoginCase& c) { return out << c.name; }

struct LoginTable : GameFixture, ::testing::WithParamInterface<LoginCase> {};

TEST_P(LoginTable, TheResultDecidesTheBoxTheControlsAndTheNextMessage)
{
    const LoginCase& c = GetParam();
    // The installed version equals the one the server announces, so the script can expect CL_LOGIN
    // straight after the game info.
    installGame(kVersion);
    PortalScript script = {expectPortal(CL_HELLO), sendPortal(writeGameInfo({"Cue", c.paidBefore, kCode, kVersion})),
                           expectPortal(CL_LOGIN), sendPortal(writeLoginResult({c.status, c.accountState}))};
    // CL_PROCEED comes in two kinds of row: with 1 when the login goes on, and with 0 when the
    // database is lost. The other rows have no message to wait for, so their script ends in a
    // pause that leaves time for a wrong one.
    if (c.proceeds || c.boxId == -1)
        script.push_back(expectPortal(CL_PROCEED));
    else
        script.push_back(pausePortal(100));
    startServer(script);
    startLauncher();
    ASSERT_TRUE(connectToServer());
    ASSERT_TRUE(scriptDone());
    ASSERT_EQ(server.failure(), "");
    // The script being done speaks for the server's side only; the dialog may still have events to
    // handle, and these 20 ms let it.
    pumpUntil([] { return false; }, 20);

    auto got = server.received();
    // The value is the last byte of the last message received. 0xFF marks that no CL_PROCEED came,
    // as the real values are 0 and 1: Normal gives 1, DatabaseLost 0, WrongPassword 0xFF.
    uint8_t proceed = got.back().id == CL_PROCEED ? got.back().bytes.back() : 0xFF;
    EXPECT_EQ(proceed, c.proceeds ? 1 : c.boxId == -1 ? 0 : 0xFF);
    if (c.boxId > 0) {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, plat::cp949(launcherString(c.boxId)));
    } else if (c.boxId == -1) {
        // This box has no string number in the table, so it is known by its caption, and the
        // dialog must have ended with it.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, plat::cp949("연결 오류"));
        EXPECT_TRUE(dlg->ended());
    } else {
        EXPECT_TRUE(boxes.empty());
    }
    EXPECT_EQ(dlg->itemEnabled(IDC_START), c.idle);
    EXPECT_EQ(dlg->PaidFlag, c.paidAfter);
    // 122 must be the last status even in rows where the controls were enabled with 108, so going
    // on comes after the idle state.
    if (c.proceeds) {
        EXPECT_EQ(dlg->lastStatusId, 122);
    }
}

// Status 0 with account state 0 raises PaidFlag from 0 to 1; states 3, 4 and 9 leave it at 0 but
// proceed all the same. NormalAlreadyPaid begins with 1 from the game info, and that alone brings
// box 163.
INSTANTIATE_TEST_SUITE_P(Rows, LoginTable,
                         ::testing::Values(LoginCase{"DatabaseLost", 1, 0, 0, -1, false, false, 0},
                                           LoginCase{"WrongPassword", 2, 0, 0, 119, true, false, 0},
                                           LoginCase{"Normal", 0, 0, 0, 0, false, true, 1},
                                           LoginCase{"NormalAlreadyPaid", 0, 0, 1, 163, false, true, 1},
                                           LoginCase{"BillingNumberWrong", 0, 3, 0, 120, true, true, 0},
                                           LoginCase{"GoldExpired", 0, 4, 0, 121, true, true, 0},
                                           LoginCase{"OtherState", 0, 9, 0, 0, false, true, 0}),
                         [](const ::testing::TestParamInfo<LoginCase>& info) { return std::string(info.param.name); });

// One answer to the duplicate-login message. `answer` is given to whatever box comes up, be it the
// question of the login in use or that of the lost connection.
struct DuplicateCase {
    const char* name;
    std::vector<uint8_t> payload;  // the u8, or nothing
    int answer;
    std::string raw;     // what goes out without a header, "" for nothing
    bool helloAgain;
    bool ends;
    bool asksReconnect;  // the question of a lost connection
};

std::ostream& operator<<(std::ostream& out, const DuplicateCase& c) { return out << c.name; }

struct DuplicateTable : GameFixture, ::testing::WithParamInterface<DuplicateCase> {};

TEST_P(DuplicateTable, TheDuplicateLoginAnswers)
{
    const DuplicateCase& c = GetParam();
    answer = c.answer;
    CPortalPacket dup;
    // An empty payload leaves a packet with its header and no byte after it, which is the
    // NoByteIsTwo row.
    dup.packetBegin(SV_DUPLICATE_LOGIN).packetPutBytes(c.payload.data(), c.payload.size());
    PortalScript script = {expectPortal(CL_HELLO), sendPortal(dup)};
    // The reply is expected before the next hello, as bare bytes: "~1" is two characters with no
    // packet header around them.
    if (!c.raw.empty())
        script.push_back(expectPortalRaw({c.raw.begin(), c.raw.end()}));
    script.push_back(c.helloAgain ? expectPortal(CL_HELLO) : pausePortal(100));
    startServer(script);
    startLauncher();
    ASSERT_TRUE(connectToServer());
    ASSERT_TRUE(scriptDone());
    EXPECT_EQ(server.failure(), "");
    // For rows that do not end the dialog this holds at the first pass; for InUseAnsweredNo it
    // waits for the end to arrive.
    EXPECT_TRUE(pumpUntil([&] { return dlg->ended() == c.ends; }));
    if (c.asksReconnect) {
        EXPECT_TRUE(pumpUntil([&] { return boxesWith(150) == 1; }));
    }
    if (!c.raw.empty()) {
        // A raw reply is the person's answer, so the first box must have been the yes/no question.
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(boxes[0].flags, unsigned(plat::MB_YESNO | plat::MB_ICONQUESTION));
    }
}

// Byte 0 leads straight to a new hello without a question. Byte 1 asks: yes sends "~1" and then a
// hello, no sends "~0" and ends the dialog. Byte 5 and a missing byte behave alike, both leading
// to the reconnect question.
INSTANTIATE_TEST_SUITE_P(
    Rows, DuplicateTable,
    ::testing::Values(DuplicateCase{"GoOn", {0}, plat::IDOK, "", true, false, false},
                      DuplicateCase{"InUseAnsweredYes", {1}, plat::IDYES, "~1", true, false, false},
                      DuplicateCase{"InUseAnsweredNo", {1}, plat::IDNO, "~0", false, true, false},
                      DuplicateCase{"Other", {5}, plat::IDRETRY, "", false, false, true},
                      DuplicateCase{"NoByteIsTwo", {}, plat::IDRETRY, "", false, false, true}),
    [](const ::testing::TestParamInfo<DuplicateCase>& info) { return std::string(info.param.name); });

using LoginTest = GameFixture;

// A login result shorter than its two bytes is no result: it is ignored as
// an unknown message, so nothing goes on.
struct ShortLoginResult : GameFixture, ::testing::WithParamInterface<size_t> {};

TEST_P(ShortLoginResult, IsIgnored)
{
    installGame(kVersion);
    CPortalPacket shortResult;
    shortResult.packetBegin(SV_LOGIN_RESULT);
    // The bytes put in are 0, the values of a normal login when both are there. A missing byte
    // read as 0 would therefore log the user in, and the checks below would see it.
    for (size_t i = 0; i < GetParam(); ++i)
        shortResult.packetPutU8(0);
    startServer({expectPortal(CL_HELLO), sendPortal(writeGameInfo({"Cue", 0, kCode, kVersion})), expectPortal(CL_LOGIN),
                 sendPortal(shortResult), pausePortal(100)});
    startLauncher();
    ASSERT_TRUE(connectToServer());
    ASSERT_TRUE(scriptDone());
    pumpUntil([] { return false; }, 20);
    EXPECT_EQ(server.failure(), "");
    EXPECT_EQ(countReceived(CL_PROCEED), 0u) << "not logged in";
    EXPECT_EQ(dlg->PaidFlag, 0);
    EXPECT_NE(dlg->lastStatusId, 122);
    EXPECT_TRUE(boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Lengths, ShortLoginResult, ::testing::Values(size_t(0), size_t(1)));

TEST_F(LoginTest, WithoutAPasswordValueNothingIsSent)
{
    // This has to be cleared before startLauncher(), which parses the command line with these
    // settings and makes the dialog from the context.
    context.settings.passwordValueA.clear();
    installGame(kVersion);
    startServer({expectPortal(CL_HELLO), sendPortal(writeGameInfo({"Cue", 0, kCode, kVersion})), pausePortal(100)});
    startLauncher();
    ASSERT_TRUE(connectToServer());
    ASSERT_TRUE(scriptDone());
    pumpUntil([] { return false; }, 20);
    EXPECT_EQ(boxesWith(107), 1u);
    EXPECT_EQ(countReceived(CL_LOGIN), 0u);
}

TEST_F(LoginTest, TheLoginCarriesTheLaunchValuesAndTheGamesSerials)
{
    installGame(kVersion);
    // The serial lies in the profile section named by the game's code and is written before the
    // dialog starts. Serial2 is left out, and the login must carry it as an empty string.
    plat::RegistryProfile(context.store, kProfileCompany, kProfileApplication).writeString(kCode, "Serial1", "123456");
    startServer({expectPortal(CL_HELLO), sendPortal(writeGameInfo({"Cue", 0, kCode, kVersion})), expectPortal(CL_LOGIN)});
    startLauncher("1 127.0.0.1 kim 0");
    ASSERT_TRUE(connectToServer());
    ASSERT_TRUE(scriptDone());
    // The script ends with CL_LOGIN, so the last message recorded is the login.
    CPortalPacket sent = server.received().back().packet();
    LoginMessage login = readLogin(sent);
    EXPECT_EQ(login.loginId, "kim");
    EXPECT_EQ(login.passwordValue, "9062");
    EXPECT_EQ(login.serial1, "123456");
    EXPECT_EQ(login.serial2, "");
    // The result of the wait is not checked here; the comparison after it reports the status
    // actually found if 169 never came.
    pumpUntil([&] { return dlg->lastStatusId == 169; }, 1000);
    EXPECT_EQ(dlg->lastStatusId, 169);
}

} // namespace
} // namespace launcher::testing
