// The account flows with the real registration dialogs, worked by a driver
// as a user would (typing into the edits, pressing the buttons): the new
// user dialog's checks in order, the ID check's bytes and answers while the
// dialog runs, a new user's registration and the login again after it, the
// registration information, the billing number after a purpose-4 login and
// from the context menu, the paid registration's results, and the requests
// that a lost connection keeps from the portal.
#include "launcher/dialog/tests/integration/game_fixture.h"

#include "launcher/dialog/billing_number_dialog.h"
#include "launcher/dialog/modal_run.h"
#include "launcher/dialog/new_user_dialog.h"
#include "launcher/launch/string_table.h"
#include "launcher/protocol/account_messages.h"
#include "platform/encoding/cp949.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

namespace launcher::testing {
namespace {

using namespace peer;

// Boxes carry code page 949 text, so a string of the table is converted before it is compared with
// one.
std::string cp(int id) { return plat::cp949(launcherString(id)); }

// setText replaces the whole text, emits textChanged and clears the edit's undo history. A test
// that needs text which can be undone calls insert() instead.
void type(QLineEdit* edit, const char* utf8) { edit->setText(QString::fromUtf8(utf8)); }

// Pairs a scripted portal with the launcher of the fixture. A test lists the portal's steps in
// order (a message to wait for, one to send, a pause, a close), starts a flow in the launcher,
// works the dialogs through a driver while they run, and then checks the boxes shown and the
// messages the portal recorded.
class AccountTest : public GameFixture {
protected:
    // A connection whose script begins with the hello.
    void connectWith(PortalScript after)
    {
        PortalScript script = {expectPortal(CL_HELLO)};
        script.insert(script.end(), after.begin(), after.end());
        startServer(std::move(script));
        startLauncher();
        // An ASSERT in a helper leaves only the helper. Callers therefore wrap the call in
        // ASSERT_NO_FATAL_FAILURE, or the test would run on without a connection.
        ASSERT_TRUE(connectToServer());
    }
    // The road to the registration information (a login, then the purpose-3
    // login the button sends, and the information, in one write with the
    // bytes of `trailing` after it), then `after`.
    static PortalScript toUserInfo(PortalScript after, std::initializer_list<CPortalPacket> trailing = {})
    {
        std::vector<uint8_t> information =
            bytesOf(writeUserInfo(SV_USER_INFO, {"pw1", "Kim", "800101-1234567", "f60", "f20", "f30"}));
        const std::vector<uint8_t> more = joined(trailing);
        // Joined into one buffer because two sends could reach the launcher as two receives, and
        // the tests about bytes waiting behind the information need them in one.
        information.insert(information.end(), more.begin(), more.end());
        // The first login, result and proceed belong to the ordinary login after the game
        // information. The second login is the one the button sends, so a test must press the
        // button only after the first CL_PROCEED has arrived.
        PortalScript script = {sendPortal(writeGameInfo({"Cue", 0, kCode, kVersion})), expectPortal(CL_LOGIN),
                               sendPortal(writeLoginResult({0, 0})), expectPortal(CL_PROCEED), expectPortal(CL_LOGIN),
                               sendPortal(writeLoginResult({0, 0})), expectPortal(CL_USER_INFO_REQUEST),
                               sendPortalRaw(information)};
        script.insert(script.end(), after.begin(), after.end());
        return script;
    }
    // Searches from the newest message backwards, so after two logins it gives the second. With
    // none of that id it returns a default-made packet, not an error; a test that depends on the
    // message should also check the count or that the script finished.
    CPortalPacket lastOf(uint16_t id) const
    {
        const std::vector<RecordedPortalMessage> got = server.received();
        for (auto m = got.rbegin(); m != got.rend(); ++m)
            if (m->id == id)
                return m->packet();
        return CPortalPacket();
    }
};

// ---- the new user dialog's checks ----

struct NewUserCase {
    // Becomes the last part of the test's name, so it must be unique among the rows and made of
    // letters, digits or underscores.
    const char* name;
    const char *id, *password, *confirmation, *person, *part1, *part2;
    int refusal;  // the string of the box, 0 when accepted
};

// gtest prints a row through this operator when a test fails; without it the output would be the
// bytes of the struct.
std::ostream& operator<<(std::ostream& out, const NewUserCase& c) { return out << c.name; }

struct NewUserChecks : AccountTest, ::testing::WithParamInterface<NewUserCase> {};

// Works a dialog that has no launcher window behind it (handle 0) and is not run modally: the
// checks on OK need neither a connection nor an event loop.
TEST_P(NewUserChecks, RefuseInOrderAndKeepTheDialogOpen)
{
    const NewUserCase& c = GetParam();
    CNewUserDlg dialog(0, "127.0.0.1", "sponsor.example");
    dialog.OnInitDialog();
    type(dialog.edit(CNewUserDlg::IDC_ID), c.id);
    type(dialog.edit(CNewUserDlg::IDC_PASSWORD), c.password);
    type(dialog.edit(CNewUserDlg::IDC_CONFIRMATION), c.confirmation);
    type(dialog.edit(CNewUserDlg::IDC_NAME), c.person);
    type(dialog.edit(CNewUserDlg::IDC_RESIDENT_1), c.part1);
    type(dialog.edit(CNewUserDlg::IDC_RESIDENT_2), c.part2);
    // The starting value for the check below: an accepted click has to turn it into Accepted, a
    // refused one must leave it.
    dialog.setResult(QDialog::Rejected);
    dialog.button(1)->click();
    if (c.refusal == 0) {
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        // The two parts come out joined with a hyphen: "800101" and "1234567" give
        // "800101-1234567".
        EXPECT_EQ(dialog.residentNumber, std::string(c.part1) + "-" + c.part2);
        EXPECT_EQ(dialog.userId, c.id);
    } else {
        // Fatal on purpose: the lines below index boxes[0], which does not exist when no box was
        // shown.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, cp(c.refusal));
        EXPECT_EQ(boxes[0].caption, "Orvanta");
        EXPECT_EQ(boxes[0].flags, plat::MB_OK | plat::MB_ICONWARNING);
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << "the dialog stays";
    }
}

// A missing ID and a missing password share string 107. The February rows mark the limit of the
// day: 990229 passes and 990230 gets 138. The first of them also shows that a second part may
// start with 2, while one starting with 3 gets 138. The last row has a blank in the ID (137),
// differing passwords (136), no name (139) and a bad number (138); the single box 137 shows that
// the ID comes first and that checking stops at the first fault.
INSTANTIATE_TEST_SUITE_P(
    Rows, NewUserChecks,
    ::testing::Values(NewUserCase{"Accepted", "kim", "pw1", "pw1", "Kim", "800101", "1234567", 0},
                      NewUserCase{"NoId", "", "pw1", "pw1", "Kim", "800101", "1234567", 107},
                      NewUserCase{"BlankInsideTheId", "k m", "pw1", "pw1", "Kim", "800101", "1234567", 137},
                      NewUserCase{"NoPassword", "kim", "", "", "Kim", "800101", "1234567", 107},
                      NewUserCase{"ConfirmationDiffers", "kim", "pw1", "pw2", "Kim", "800101", "1234567", 136},
                      NewUserCase{"NoName", "kim", "pw1", "pw1", "", "800101", "1234567", 139},
                      NewUserCase{"YearZero", "kim", "pw1", "pw1", "Kim", "000101", "1234567", 138},
                      NewUserCase{"February29", "kim", "pw1", "pw1", "Kim", "990229", "2234567", 0},
                      NewUserCase{"February30", "kim", "pw1", "pw1", "Kim", "990230", "1234567", 138},
                      NewUserCase{"SecondPartStartsWith3", "kim", "pw1", "pw1", "Kim", "800101", "3234567", 138},
                      NewUserCase{"NotDigits", "kim", "pw1", "pw1", "Kim", "80o101", "1234567", 138},
                      // The order: a blank ID is told before a missing name.
                      NewUserCase{"FirstFaultWins", "k m", "pw1", "pw2", "", "000101", "3", 137}),
    [](const ::testing::TestParamInfo<NewUserCase>& info) { return std::string(info.param.name); });

// With newUserMode 0 the dialog shows an existing registration. The members are set before
// OnInitDialog, which copies them into the edits; the confirmation is filled from the password, so
// OK passes without anything typed, and the number is split for the edits and joined again to the
// same text.
TEST_F(AccountTest, TheEditModeSplitsTheJoinedResidentNumberAndPassesTheCheck)
{
    CNewUserDlg dialog(0, "127.0.0.1", "");
    dialog.newUserMode = 0;
    dialog.userId = "kim";
    dialog.password = "pw1";
    dialog.name = "Kim";
    dialog.residentNumber = "800101-1234567";
    dialog.OnInitDialog();
    EXPECT_FALSE(dialog.edit(CNewUserDlg::IDC_ID)->isEnabled());
    EXPECT_EQ(dialog.edit(CNewUserDlg::IDC_RESIDENT_1)->text(), "800101");
    EXPECT_EQ(dialog.edit(CNewUserDlg::IDC_RESIDENT_2)->text(), "1234567");
    EXPECT_EQ(dialog.edit(CNewUserDlg::IDC_CONFIRMATION)->text(), "pw1");
    dialog.OnOK();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.residentNumber, "800101-1234567");
}

// The main dialog builds its registration dialog once; each run after the
// first must start as a dialog made new would.
TEST_F(AccountTest, AReusedRegistrationDialogStartsAsANewOne)
{
    // The owner the check goes through, connected: the check goes out.
    startServer({expectPortal(CL_HELLO), expectPortal(CL_ID_CHECK)});
    // The script waits for the ID check but sends no answer, so the check is still pending when
    // the run is ended below.
    startLauncher();
    ASSERT_TRUE(connectToServer());
    // The host is the sponsor's, which turns the ID check button off; the check is therefore
    // started by calling onIdCheck() and not by a click. After reuse() with another host the
    // button has to be on again.
    CNewUserDlg used(dlg->windowHandle(), "sponsor.example", "sponsor.example");
    // Puts the dialog in the other mode and fills its members with values that differ from a new
    // dialog's, so that whatever survives reuse() shows up in the comparison.
    used.newUserMode = 0;
    used.userId = "kim";
    used.password = "pw1";
    used.name = "Kim";
    used.residentNumber = "800101-1234567";
    used.field20 = "f20";
    used.field30 = "f30";
    used.field60 = "f60";
    used.OnInitDialog();
    used.edit(CNewUserDlg::IDC_FIELD_20)->insert("typed");  // as typed: it can be undone
    used.onIdCheck();  // waits for its answer, with the wait cursor
    ASSERT_TRUE(used.checkingId());
    used.setResult(QDialog::Accepted);
    // Ends the run with the check unanswered, which is the state that could leave the waiting flag
    // and the wait cursor behind.
    used.endRun();

    used.reuse(0, "127.0.0.1", "sponsor.example");
    CNewUserDlg fresh(0, "127.0.0.1", "sponsor.example");
    // Both dialogs get the same presets and the same initialisation, so a difference found
    // afterwards can come only from the earlier run.
    for (CNewUserDlg* d : {&used, &fresh}) {
        d->name = "Lee";
        d->residentPart1 = "900101";
        d->OnInitDialog();
    }
    EXPECT_FALSE(used.checkingId());
    // The override cursor belongs to the application, not to the dialog: one left behind would
    // cover the other windows as well.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor went with the run";
    EXPECT_EQ(used.newUserMode, 1);
    EXPECT_EQ(used.result(), 0);
    // The edits run from IDC_ID to IDC_FIELD_60.
    for (int id = CNewUserDlg::IDC_ID; id <= CNewUserDlg::IDC_FIELD_60; ++id) {
        // Compared with the fresh dialog and not with fixed texts, so the test holds when the
        // initial contents change for both.
        EXPECT_EQ(used.edit(id)->text(), fresh.edit(id)->text()) << id;
        EXPECT_EQ(used.edit(id)->isEnabled(), fresh.edit(id)->isEnabled()) << id;
        EXPECT_FALSE(used.edit(id)->isUndoAvailable()) << id << ": the last run's text comes back on undo";
    }
    EXPECT_TRUE(used.button(CNewUserDlg::IDC_ID_CHECK)->isEnabled()) << "the new host is not the sponsor's";
    // name and residentPart1 are missing from the list because the loop above has just set them.
    for (const std::string* s : {&used.userId, &used.password, &used.confirmation, &used.residentNumber,
                                 &used.field20, &used.field30, &used.field60, &used.residentPart2})
        EXPECT_EQ(*s, "");
}

// Shown again, the reused dialog takes the caret and the place a new one
// takes, whatever the person did in the last run.
TEST_F(AccountTest, AReusedRegistrationDialogShowsWithTheCaretAndPlaceOfANewOne)
{
    // Both dialogs get the same visible owner at a fixed place, so their positions can be
    // compared.
    QWidget owner;
    owner.setGeometry(100, 100, 420, 300);
    owner.show();
    struct Shown {
        // The object name of the widget with the keyboard focus, empty when there is none.
        std::string focus;
        QPoint place;
    };
    auto show = [&](CNewUserDlg& d) {
        d.OnInitDialog();
        d.show();
        d.activateWindow();  // as the window manager does with a new window
        // Activation comes through the event loop. Read at once, the focus could still be that of
        // the window active before.
        pumpUntil([&] { return QApplication::activeWindow() == &d && QApplication::focusWidget(); });
        QWidget* focus = QApplication::focusWidget();
        return Shown{focus ? focus->objectName().toStdString() : "", d.pos()};
    };
    // Closed, the dialog gives the keyboard back to its owner.
    auto close = [&](CNewUserDlg& d) {
        // Each dialog has to start from the same state, with the owner active; otherwise the
        // second would open under other conditions than the first.
        d.hide();
        owner.activateWindow();
        pumpUntil([&] { return QApplication::activeWindow() == &owner; });
    };
    CNewUserDlg used(0, "127.0.0.1", "", &owner);
    show(used);
    // Button 2 is the cancel button. Focus and position are both changed here, because hiding a
    // dialog resets neither by itself.
    used.button(2)->setFocus(Qt::TabFocusReason);  // tabbed to "취소"
    used.move(used.pos() + QPoint(40, 30));       // and moved aside
    close(used);
    used.endRun();

    used.reuse(0, "127.0.0.1", "");
    const Shown again = show(used);
    close(used);
    // Made only after the reused dialog has been shown and closed, so the two are not on the
    // screen together and cannot affect each other's activation.
    CNewUserDlg fresh(0, "127.0.0.1", "", &owner);
    const Shown first = show(fresh);
    close(fresh);
    // The literal matters: if neither dialog got the focus, both names would be empty and the
    // comparison of the two would still hold.
    EXPECT_EQ(first.focus, "1001");
    EXPECT_EQ(again.focus, first.focus);
    EXPECT_EQ(again.place, first.place);
}

// The two dialogs differ only in their host. The button is off when the host equals the sponsor's
// name and on when it does not.
TEST_F(AccountTest, TheIdCheckIsOffOnTheSponsorEditionsHost)
{
    CNewUserDlg sponsor(0, "sponsor.example", "sponsor.example");
    sponsor.OnInitDialog();
    EXPECT_FALSE(sponsor.button(CNewUserDlg::IDC_ID_CHECK)->isEnabled());
    CNewUserDlg other(0, "127.0.0.1", "sponsor.example");
    other.OnInitDialog();
    EXPECT_TRUE(other.button(CNewUserDlg::IDC_ID_CHECK)->isEnabled());
}

// ---- the ID check while the dialog runs ----

struct IdCheckCase {
    const char* name;
    // The byte the portal answers with, 1 for a taken ID and 0 for a free one; boxId is the string
    // told for it and focus the edit that gets the caret.
    uint8_t answer;
    int boxId;
    int focus;
};

std::ostream& operator<<(std::ostream& out, const IdCheckCase& c) { return out << c.name; }

struct IdCheckAnswers : AccountTest, ::testing::WithParamInterface<IdCheckCase> {};

// The driver works inside onNewUserButton, while the registration dialog runs. So the check must
// go out, and its answer come in, during the dialog and not after it.
TEST_P(IdCheckAnswers, TheCheckGoesOutAtOnceAndTheAnswerReachesTheDialog)
{
    const IdCheckCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(connectWith({expectPortal(CL_ID_CHECK),
                                         // Sent while the dialog runs: dropped, not dispatched.
                                         sendPortal(writeGameInfo({"Cue", 0, kCode, kVersion})),
                                         sendPortal(writeByte(SV_ID_CHECK_RESULT, c.answer))}));
    int focus = 0;
    DriveDialogs drive([&](QDialog& d, int templateId) {
        // Guards the cast that follows. In a lambda the ASSERT leaves only the lambda, and the
        // test goes on after the dialog.
        ASSERT_EQ(templateId, 130);
        auto& dialog = static_cast<CNewUserDlg&>(d);
        type(dialog.edit(CNewUserDlg::IDC_ID), "lee");
        dialog.button(CNewUserDlg::IDC_ID_CHECK)->click();
        // The caret and the waiting flag are read only after the box, since the dialog handles the
        // answer when it arrives and not within the click.
        ASSERT_TRUE(pumpUntil([&] { return !boxes.empty(); }));
        focus = dialog.focusedItem;
        EXPECT_FALSE(dialog.checkingId());
    });
    dlg->onNewUserButton();
    EXPECT_EQ(server.failure(), "");
    ASSERT_EQ(countReceived(CL_ID_CHECK), 1u);
    // The message byte by byte: the id 0x8013 with its low byte first, the body length 4 in the
    // same order, then the three letters of "lee" and their closing zero, which the length
    // includes.
    EXPECT_EQ(bytesOf(lastOf(CL_ID_CHECK)), (std::vector<uint8_t>{0x13, 0x80, 0x04, 0x00, 'l', 'e', 'e', 0x00}));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, cp(c.boxId));
    EXPECT_EQ(boxes[0].flags, plat::MB_OK | plat::MB_ICONINFORMATION);
    EXPECT_EQ(focus, c.focus);
    EXPECT_TRUE(dlg->gameCode.empty()) << "the game information was dropped";
    EXPECT_EQ(dlg->subDialogOpen, 0);
    EXPECT_EQ(dlg->subDialog, nullptr);
    EXPECT_EQ(countReceived(CL_NEW_USER), 0u) << "cancelled";
}

// A taken ID puts the caret back on the ID so that another can be typed; a free one moves it on to
// the password.
INSTANTIATE_TEST_SUITE_P(Rows, IdCheckAnswers,
                         ::testing::Values(IdCheckCase{"Taken", 1, 179, CNewUserDlg::IDC_ID},
                                           IdCheckCase{"Free", 0, 181, CNewUserDlg::IDC_PASSWORD}),
                         [](const ::testing::TestParamInfo<IdCheckCase>& info) { return std::string(info.param.name); });

// An answer without its byte is no answer: the dialog goes on waiting.
TEST_F(AccountTest, AnIdCheckAnswerWithoutItsByteIsIgnored)
{
    // The answer has the right id and an empty body, so the dialog must tell by the length, not by
    // the id alone, that nothing was answered.
    ASSERT_NO_FATAL_FAILURE(connectWith({expectPortal(CL_ID_CHECK), sendPortal(writeEmpty(SV_ID_CHECK_RESULT))}));
    bool stillChecking = false;
    DriveDialogs drive([&](QDialog& d, int) {
        auto& dialog = static_cast<CNewUserDlg&>(d);
        type(dialog.edit(CNewUserDlg::IDC_ID), "lee");
        dialog.button(CNewUserDlg::IDC_ID_CHECK)->click();
        // Shows only that the portal has sent its message. The short wait after it gives the
        // launcher the time to handle it; that wait is expected to run out, and its result is not
        // used.
        ASSERT_TRUE(scriptDone());
        pumpUntil([&] { return !boxes.empty(); }, 200);
        // Copied out while the dialog is open, because the test looks at it only after the run has
        // ended.
        stillChecking = dialog.checkingId();
    });
    dlg->onNewUserButton();
    EXPECT_EQ(server.failure(), "");
    // The text after << is built only when the check fails, which is when boxes[0] exists.
    EXPECT_TRUE(boxes.empty()) << plat::cp949ToUtf8(boxes[0].text);
    EXPECT_TRUE(stillChecking);
}

TEST_F(AccountTest, AnIdCheckWithoutAnIdSaysSoAndSendsNothing)
{
    // A pause and no expectation: waiting for a message that must not come would fail the script.
    // The connection stays open meanwhile, so a check sent by mistake would be recorded.
    ASSERT_NO_FATAL_FAILURE(connectWith({pausePortal(50)}));
    DriveDialogs drive([&](QDialog& d, int) { static_cast<CNewUserDlg&>(d).button(CNewUserDlg::IDC_ID_CHECK)->click(); });
    dlg->onNewUserButton();
    ASSERT_TRUE(scriptDone());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, cp(180));
    // The error icon sets the refusal apart from the portal's answers, which are told with the
    // information icon.
    EXPECT_EQ(boxes[0].flags, plat::MB_OK | plat::MB_ICONERROR);
    EXPECT_EQ(countReceived(CL_ID_CHECK), 0u);
}

// ---- a new user ----

TEST_F(AccountTest, ANewUserIsSentWithTheLaunchPresetsAndAPurpose4LoginFollows)
{
    // The portal's answer 1 means registered. The login expected after it is sent by the launcher
    // itself; no button is pressed for it.
    ASSERT_NO_FATAL_FAILURE(connectWith({expectPortal(CL_NEW_USER), sendPortal(writeByte(SV_NEW_USER_RESULT, 1)),
                                         expectPortal(CL_LOGIN)}));
    // The launch's id word and fourth word preset the name and the number.
    context.launch.idToken = "Kim";
    // Longer than a number needs: the first part takes the six characters before the hyphen, the
    // second the seven after it, and "xyz" is dropped.
    context.launch.extraToken = "800101-1234567xyz";
    // Set before the registration to show that the login which follows keeps the purpose and does
    // not fall back to another.
    dlg->loginPurpose = 4;
    std::string presetName, preset1, preset2;
    // The presets are read before anything is typed. The name and the number are left as they
    // stand, so the message sent proves that presets are taken like typed text.
    DriveDialogs drive([&](QDialog& d, int) {
        auto& dialog = static_cast<CNewUserDlg&>(d);
        presetName = dialog.edit(CNewUserDlg::IDC_NAME)->text().toStdString();
        preset1 = dialog.edit(CNewUserDlg::IDC_RESIDENT_1)->text().toStdString();
        preset2 = dialog.edit(CNewUserDlg::IDC_RESIDENT_2)->text().toStdString();
        type(dialog.edit(CNewUserDlg::IDC_ID), "newkim");
        type(dialog.edit(CNewUserDlg::IDC_PASSWORD), "secret");
        type(dialog.edit(CNewUserDlg::IDC_CONFIRMATION), "secret");
        type(dialog.edit(CNewUserDlg::IDC_FIELD_60), "Seoul");
        dialog.button(1)->click();
    });
    dlg->onNewUserButton();
    ASSERT_TRUE(scriptDone());
    EXPECT_EQ(server.failure(), "");
    EXPECT_EQ(presetName, "Kim");
    EXPECT_EQ(preset1, "800101");
    EXPECT_EQ(preset2, "1234567");
    CPortalPacket sent = lastOf(CL_NEW_USER);
    NewUserMessage m = readNewUser(sent);
    EXPECT_EQ(m.userId, "newkim");
    EXPECT_EQ(m.info.password, "secret");
    EXPECT_EQ(m.info.name, "Kim");
    EXPECT_EQ(m.info.residentNumber, "800101-1234567");
    EXPECT_EQ(m.info.field60, "Seoul");
    // String 160 is told once, between the portal's answer and the login.
    EXPECT_EQ(boxesWith(160), 1u);
    EXPECT_EQ(dlg->loginPurpose, 4);
}

// The portal sends the result without having been asked for a registration, since the launcher
// acts on the message alone. Result 0 must bring box 118, leave the start button usable and send
// no login.
TEST_F(AccountTest, ATakenIdIsToldAndTheControlsComeBack)
{
    ASSERT_NO_FATAL_FAILURE(connectWith({sendPortal(writeByte(SV_NEW_USER_RESULT, 0)), pausePortal(50)}));
    ASSERT_TRUE(scriptDone());
    // The script's end tells that the message was sent, not that it was handled, so the box is
    // awaited separately.
    EXPECT_TRUE(pumpUntil([&] { return boxesWith(118) == 1; }));
    EXPECT_TRUE(dlg->itemEnabled(IDC_START));
    EXPECT_EQ(countReceived(CL_LOGIN), 0u);
}

TEST_F(AccountTest, TheSponsorEditionSendsANewUserToTheSponsorsPage)
{
    ASSERT_NO_FATAL_FAILURE(connectWith({pausePortal(20)}));
    // Both launch words hold the same text and no user ID is set. In this state the new user
    // button leads to a web page in place of the registration dialog.
    context.launch.idToken = context.launch.extraToken = "vcsiyjjdaez";
    dlg->userIdText.clear();
    context.settings.sponsorRegistrationPage = "http://sponsor.example/join";
    // The fixture gives this answer to the boxes shown, so the question is agreed to and the page
    // is opened.
    answer = plat::IDYES;
    bool dialogShown = false;
    // The driver only notes that a dialog opened; it is there to prove that none does.
    DriveDialogs drive([&](QDialog&, int) { dialogShown = true; });
    dlg->onNewUserButton();
    EXPECT_FALSE(dialogShown);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, plat::cp949("비등록 회원"));
    EXPECT_EQ(boxes[1].caption, plat::cp949("실행 방법"));
    EXPECT_EQ(pages.pages(), std::vector<std::string>{"http://sponsor.example/join"});
}

// ---- the registration information ----

TEST_F(AccountTest, TheRegistrationInformationComesBackEditedInTheSameOrder)
{
    installGame();
    // The second CL_PROCEED comes after the result of the change: the launch goes on only once the
    // portal has answered.
    ASSERT_NO_FATAL_FAILURE(connectWith(toUserInfo({expectPortal(CL_USER_INFO_CHANGE),
                                                    sendPortal(writeByte(SV_USER_INFO_RESULT, 0)),
                                                    expectPortal(CL_PROCEED)})));
    bool idEnabled = true;
    DriveDialogs drive([&](QDialog& d, int) {
        auto& dialog = static_cast<CNewUserDlg&>(d);
        idEnabled = dialog.edit(CNewUserDlg::IDC_ID)->isEnabled();
        // Only this field is edited. The other five must return exactly as the portal sent them,
        // which would show two fields swapped on the way in or out.
        type(dialog.edit(CNewUserDlg::IDC_FIELD_20), "new20");
        dialog.OnOK();
    });
    // Waits for the first login to be through. A press before that would send the purpose-3 login
    // where the script still expects the ordinary one.
    ASSERT_TRUE(serverGot(CL_PROCEED));
    dlg->onControlButton(IDC_USER_INFO);
    ASSERT_TRUE(scriptDone());
    EXPECT_EQ(server.failure(), "");
    EXPECT_FALSE(idEnabled);
    CPortalPacket change = lastOf(CL_USER_INFO_CHANGE);
    UserInfoMessage m = readUserInfo(change);
    EXPECT_EQ(m.password, "pw1");
    EXPECT_EQ(m.name, "Kim");
    EXPECT_EQ(m.residentNumber, "800101-1234567");
    EXPECT_EQ(m.field60, "f60");
    EXPECT_EQ(m.field20, "new20");
    EXPECT_EQ(m.field30, "f30");
    // Result 0 of the change is told with string 129.
    EXPECT_EQ(boxesWith(129), 1u);
}

// The dialog opened to edit the registration information runs inside the
// dispatch of the information itself; the ID check's answer reaches it all
// the same, while it is open.
TEST_F(AccountTest, TheIdCheckInTheEditModeGetsItsAnswerWhileTheDialogIsOpen)
{
    installGame();
    // After the answer the script expects CL_PROCEED, which is what cancelling the dialog sends:
    // the launch goes on with the registration unchanged.
    ASSERT_NO_FATAL_FAILURE(connectWith(toUserInfo({expectPortal(CL_ID_CHECK),
                                                    sendPortal(writeByte(SV_ID_CHECK_RESULT, 1)),
                                                    expectPortal(CL_PROCEED)})));
    bool answered = false;
    DriveDialogs drive([&](QDialog& d, int) {
        auto& dialog = static_cast<CNewUserDlg&>(d);
        dialog.button(CNewUserDlg::IDC_ID_CHECK)->click();
        // Must come true before reject() below. If answers were held back until the information's
        // dispatch had ended, the wait would run out and leave answered false.
        answered = pumpUntil([&] { return boxesWith(179) == 1; }, 3000);
        EXPECT_FALSE(dialog.checkingId());
        dialog.reject();
    });
    ASSERT_TRUE(serverGot(CL_PROCEED));
    dlg->onControlButton(IDC_USER_INFO);
    ASSERT_TRUE(scriptDone());
    EXPECT_EQ(server.failure(), "");
    EXPECT_TRUE(answered) << "the answer waited until the dialog had closed";
    EXPECT_EQ(boxesWith(179), 1u) << "the ID is taken";
    EXPECT_EQ(countReceived(CL_USER_INFO_CHANGE), 0u) << "cancelled";
}

// The information and a long message after it come in one receive, which
// is routed in slices: the dialog opens in the first slice, and the ID
// check's answer that arrives while it is open comes after the second slice
// on the stream, so it must come after it into the receive area too.
TEST_F(AccountTest, TheAnswerToTheIdCheckWaitsForTheBytesThatCameBeforeIt)
{
    installGame();
    // The last step is a probe: a new user result of 0 brings box 118 only if the launcher reads
    // it from the right place in the stream. Had the ID check's answer been mixed into the long
    // message, the bytes after it would be out of step.
    ASSERT_NO_FATAL_FAILURE(connectWith(toUserInfo({expectPortal(CL_ID_CHECK),
                                                    sendPortal(writeByte(SV_ID_CHECK_RESULT, 1)),
                                                    expectPortal(CL_PROCEED), sendPortal(writeByte(SV_NEW_USER_RESULT, 0))},
                                                   {unknownMessage(5005)})));
    bool answered = false;
    DriveDialogs drive(checkTakenIdAndCancel(answered));
    ASSERT_TRUE(serverGot(CL_PROCEED));
    dlg->onControlButton(IDC_USER_INFO);
    ASSERT_TRUE(scriptDone());
    EXPECT_EQ(server.failure(), "");
    EXPECT_TRUE(answered) << "the answer was taken into the long message";
    // The stream is in step after the dialog: the next message is read as sent.
    EXPECT_TRUE(pumpUntil([&] { return boxesWith(118) == 1; }));
    // String 150 is the question about a lost connection, which a stream out of step could raise
    // although the portal is still there.
    EXPECT_EQ(boxesWith(150), 0u) << "the connection was taken as broken";
}

// A connection lost while the dialog runs is told once the dialog has
// ended; the new connection then runs as any other.
TEST_F(AccountTest, AConnectionLostWhileTheDialogRunsIsToldAfterItAndTheNewOneGoesOn)
{
    installGame();
    // After the close the script starts again with a hello, which belongs to the second
    // connection.
    ASSERT_NO_FATAL_FAILURE(connectWith(toUserInfo({closePortal(), expectPortal(CL_HELLO),
                                                    sendPortal(writeGameInfo({"Cue", 0, kCode, kVersion})),
                                                    expectPortal(CL_LOGIN)})));
    // Retry at the question about the lost connection is what makes the launcher connect again.
    answer = plat::IDRETRY;
    // Empty until the question is asked, so "not asked at all" and "asked with no dialog open" (0)
    // stay apart.
    std::optional<int> dialogOpenWhenAsked;
    onBox = [&](const plat::MessageBoxRequest& box) {
        if (box.text == cp(150))
            dialogOpenWhenAsked = dlg->subDialogOpen;
    };
    DriveDialogs drive([&](QDialog& d, int) {
        // Long enough for the close to reach the launcher and to be asked.
        pumpUntil([&] { return boxesWith(150) > 0; }, 1500);
        d.reject();
    });
    ASSERT_TRUE(serverGot(CL_PROCEED));
    dlg->onControlButton(IDC_USER_INFO);
    ASSERT_TRUE(pumpUntil([&] { return boxesWith(150) == 1; }));
    EXPECT_EQ(dialogOpenWhenAsked, std::optional<int>(0)) << "asked while the dialog was open";
    advance(300);
    ASSERT_TRUE(scriptDone());
    EXPECT_EQ(server.failure(), "");
    // The code reached the launcher before the loss as well; that the new connection's information
    // was used is shown by the login the script waits for after it.
    EXPECT_EQ(dlg->gameCode, kCode) << "the new connection's game information was taken";
    EXPECT_EQ(boxesWith(150), 1u);
}

// The connection closes under the open registration dialog, while an ID
// check waits for its answer or before one is asked: the check stops
// waiting (the wait cursor goes) or is refused at once, nothing goes into
// the closed connection, and the lost connection is asked once the dialog
// has ended.
struct IdCheckWithTheConnectionLost : AccountTest, ::testing::WithParamInterface<bool> {};

TEST_P(IdCheckWithTheConnectionLost, DoesNotWait)
{
    // True: the check has been sent and waits when the portal closes. False: the portal closes
    // after a pause in which nothing was asked.
    const bool checkFirst = GetParam();
    {
        ASSERT_NO_FATAL_FAILURE(connectWith(checkFirst ? PortalScript{expectPortal(CL_ID_CHECK), closePortal()}
                                                       : PortalScript{pausePortal(300), closePortal()}));
        answer = plat::IDCANCEL;
        // The starting values are the ones the test refuses. Should the driver not run, or leave
        // early at an ASSERT, the checks after the dialog fail.
        bool checking = true, cursorBack = false, checkOff = false;
        std::optional<int> boxesWhileOpen;
        DriveDialogs drive([&](QDialog& d, int) {
            auto& dialog = static_cast<CNewUserDlg&>(d);
            type(dialog.edit(CNewUserDlg::IDC_ID), "lee");
            if (checkFirst) {
                dialog.button(CNewUserDlg::IDC_ID_CHECK)->click();
                EXPECT_TRUE(dialog.checkingId());
            }
            ASSERT_TRUE(scriptDone());
            // The closed script does not yet mean that the launcher has noticed. Without a check
            // under way checkingId() is false from the start, so the button going off is the sign
            // that holds in both rows.
            pumpUntil([&] { return !dialog.checkingId() && !dialog.button(CNewUserDlg::IDC_ID_CHECK)->isEnabled(); },
                      1500);
            dialog.onIdCheck();  // as a click would, were the button still on
            checking = dialog.checkingId();
            cursorBack = QApplication::overrideCursor() == nullptr;
            checkOff = !dialog.button(CNewUserDlg::IDC_ID_CHECK)->isEnabled();
            // Counted while the dialog is open: neither a refusal of the check nor the question
            // about the connection may appear over it.
            boxesWhileOpen = static_cast<int>(boxes.size());
            d.reject();
        });
        dlg->onNewUserButton();
        EXPECT_FALSE(checking);
        EXPECT_TRUE(cursorBack);
        EXPECT_TRUE(checkOff);
        EXPECT_EQ(boxesWhileOpen, std::optional<int>(0));
        // One check in the first row, sent before the close; the later onIdCheck() adds none in
        // either row.
        EXPECT_EQ(countReceived(CL_ID_CHECK), checkFirst ? 1u : 0u);
        EXPECT_TRUE(pumpUntil([&] { return boxesWith(150) == 1; })) << "asked once the dialog has ended";
        // The override cursor outlives the dialog and the test, so one left by a failure is taken
        // off here before it reaches the tests that follow.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, IdCheckWithTheConnectionLost, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "WhileTheCheckWaits" : "BeforeTheCheck");
                         });

// ---- requests on a lost connection ----

const char* const kNotDelivered = "서버와의 연결이 끊어져 요청이 서버에 전달되지 않았습니다.\n"
                                  "다시 연결하신 후 다시 시도하여 주십시요.";

// The notice is compared as a literal converted to code page 949, and the caption is checked too,
// so a different box with the same text is not counted.
size_t notDeliveredBoxes(const std::vector<plat::MessageBoxRequest>& boxes)
{
    return static_cast<size_t>(std::count_if(boxes.begin(), boxes.end(), [](const plat::MessageBoxRequest& b) {
        return b.text == plat::cp949(kNotDelivered) && b.caption == "Orvanta";
    }));
}

// The registration dialog as a new user fills it in.
void fillNewUser(CNewUserDlg& dialog)
{
    // Values that pass the dialog's own checks: equal passwords, a name, and a number whose second
    // part starts with 2. With any of them refused, OK would stop at a warning and not reach the
    // sending.
    type(dialog.edit(CNewUserDlg::IDC_ID), "lee");
    type(dialog.edit(CNewUserDlg::IDC_PASSWORD), "pw9");
    type(dialog.edit(CNewUserDlg::IDC_CONFIRMATION), "pw9");
    type(dialog.edit(CNewUserDlg::IDC_NAME), "Lee");
    type(dialog.edit(CNewUserDlg::IDC_RESIDENT_1), "800101");
    type(dialog.edit(CNewUserDlg::IDC_RESIDENT_2), "2234567");
}

// Where the person is when the connection goes. It selects both the portal's script in the tests
// and the button in openTheFlow.
enum class LostUnder { newUserDialog, userInfoDialog, billingDialog, loginResultBox };

// The account flow the person starts, in which the connection is lost:
// the button that opens its dialog (or, for the login result's box, the
// login). The information change waits for the go-ahead that logs in.
struct AccountFlowTest : AccountTest {
    // May return before there is a dialog: for the billing dialog and the login result's box the
    // portal has to answer a login first, so callers pump events afterwards. The ASSERT inside
    // leaves only this method, hence the ASSERT_NO_FATAL_FAILURE around its calls.
    void openTheFlow(LostUnder under)
    {
        switch (under) {
        case LostUnder::newUserDialog:
            dlg->onNewUserButton();
            break;
        case LostUnder::userInfoDialog:
            ASSERT_TRUE(serverGot(CL_PROCEED));
            dlg->onControlButton(IDC_USER_INFO);
            break;
        case LostUnder::billingDialog:
            dlg->onControlButton(IDC_PAID_REGISTER);
            break;
        case LostUnder::loginResultBox:
            dlg->onControlButton(IDC_START);
            break;
        }
    }
};

struct LostRequestCase {
    const char* name;
    LostUnder under;
    bool ok;          // the person's answer there: OK, else cancel
    uint16_t unsent;  // what that answer sends on a live connection
};

std::ostream& operator<<(std::ostream& out, const LostRequestCase& c) { return out << c.name; }

struct RequestsOnALostConnection : AccountFlowTest, ::testing::WithParamInterface<LostRequestCase> {};

// The portal closes the connection while a dialog or a box of the account
// flows is open. The person's answer there sends nothing (the server goes
// on reading its end of the connection, so whatever came would be
// recorded), the person is told that the request did not reach the server,
// and "취소" at the lost connection's question ends without a goodbye.
TEST_P(RequestsOnALostConnection, SendNothingAndTellThePerson)
{
    const LostRequestCase& c = GetParam();
    installGame();
    // Given at the question about the lost connection, Cancel ends the launcher, which the test
    // waits for below.
    answer = plat::IDCANCEL;
    switch (c.under) {
    case LostUnder::newUserDialog:
        // There is nothing to wait for in this flow, so the pause leaves the dialog time to open
        // before the portal closes.
        ASSERT_NO_FATAL_FAILURE(connectWith({pausePortal(300), closePortal()}));
        break;
    case LostUnder::userInfoDialog:
        ASSERT_NO_FATAL_FAILURE(connectWith(toUserInfo({pausePortal(100), closePortal()})));
        break;
    case LostUnder::billingDialog:
    case LostUnder::loginResultBox:
        // One script for both flows, which begin with a login and its result. The close follows at
        // once; closed() below holds the person's answer back until it has happened.
        ASSERT_NO_FATAL_FAILURE(
            connectWith({expectPortal(CL_LOGIN), sendPortal(writeLoginResult({0, 3})), closePortal()}));
        break;
    }
    // What the server had got when it closed (noted at once: the launcher
    // handles nothing meanwhile).
    std::optional<size_t> streamAtClose;
    // A count and not zero, because the message may have gone out rightly before. In the row
    // UserInfoChangeCancel the first login has already sent one CL_PROCEED, so the count must stay
    // at 1.
    size_t unsentAtClose = 0;
    // Waits without running the event loop. The person's answer therefore comes when the
    // connection is already closed but the launcher has not yet been given the notice, the hardest
    // moment for a send to be held back.
    auto closed = [&] {
        if (!server.waitScriptDone(5000))
            return;
        streamAtClose = server.receivedStream().size();
        unsentAtClose = countReceived(c.unsent);
    };
    // The login result's box is not a dialog the driver sees, so the close is awaited from the
    // hook that runs when box 120 is shown.
    onBox = [&](const plat::MessageBoxRequest& box) {
        if (box.text == cp(120))
            closed();
    };
    DriveDialogs drive([&](QDialog& d, int templateId) {
        closed();
        // One driver serves both kinds of dialog; the template number decides which cast is valid.
        if (templateId == CNewUserDlg::kTemplate) {
            auto& dialog = static_cast<CNewUserDlg&>(d);
            // Only the new user's dialog starts without the needed values; the one with the
            // registration information was filled from the portal's message.
            if (c.under == LostUnder::newUserDialog)
                fillNewUser(dialog);
            c.ok ? dialog.OnOK() : dialog.reject();
        } else {
            auto& dialog = static_cast<CBillingNumberDlg&>(d);
            type(dialog.edit(CBillingNumberDlg::IDC_PART_1), "123456");
            type(dialog.edit(CBillingNumberDlg::IDC_PART_2), "1234567");
            c.ok ? dialog.OnOK() : dialog.reject();
        }
    });
    ASSERT_NO_FATAL_FAILURE(openTheFlow(c.under));
    ASSERT_TRUE(pumpUntil([&] { return streamAtClose.has_value(); })) << "the server closed while the person was asked";
    ASSERT_TRUE(pumpUntil([&] { return dlg->ended(); }));
    // The launcher has closed its end: all it wrote before is recorded.
    ASSERT_TRUE(pumpUntil([&] { return server.clientClosed(); }));
    // Compares the whole stream, so it catches a goodbye or half a message as well as the request
    // itself.
    EXPECT_EQ(server.receivedStream().size(), *streamAtClose) << "bytes went into the closed connection";
    EXPECT_EQ(countReceived(c.unsent), unsentAtClose) << "the answer's message went out";
    EXPECT_EQ(notDeliveredBoxes(boxes), 1u) << "the person is told once";
    EXPECT_EQ(boxesWith(150), 1u) << "and asked about the connection";
}

// On a live connection cancelling sends CL_PROCEED, so the Cancel rows also lose a message, and
// the person is told there too.
INSTANTIATE_TEST_SUITE_P(
    Rows, RequestsOnALostConnection,
    ::testing::Values(LostRequestCase{"NewUserOk", LostUnder::newUserDialog, true, CL_NEW_USER},
                      LostRequestCase{"UserInfoChangeOk", LostUnder::userInfoDialog, true, CL_USER_INFO_CHANGE},
                      LostRequestCase{"UserInfoChangeCancel", LostUnder::userInfoDialog, false, CL_PROCEED},
                      LostRequestCase{"PaidRegisterOk", LostUnder::billingDialog, true, CL_PAID_REGISTER},
                      LostRequestCase{"PaidRegisterCancel", LostUnder::billingDialog, false, CL_PROCEED},
                      LostRequestCase{"ProceedAfterTheLoginResultBox", LostUnder::loginResultBox, true, CL_PROCEED}),
    [](const ::testing::TestParamInfo<LostRequestCase>& info) { return std::string(info.param.name); });

// What the person typed for a request that a lost connection kept from the
// portal is not lost with it: once connected again, the launcher leads to
// the request's dialog again (the registration itself, or the login for the
// registration information or the billing number), which shows what was
// typed, and the request goes out on the new connection.
struct Typed {
    // The control's id. It is looked up in the dialog of the row's flow, so ids of the two dialogs
    // must not be mixed within a row.
    int edit;
    const char* text;
};

struct KeptRequestCase {
    const char* name;
    LostUnder under;
    uint16_t request;
    // Used three times: typed in the first run, compared with what the second run shows, and
    // searched for in the bytes of the request.
    std::vector<Typed> typed;
};

std::ostream& operator<<(std::ostream& out, const KeptRequestCase& c) { return out << c.name; }

struct RequestsKeptFromALostConnection : AccountFlowTest, ::testing::WithParamInterface<KeptRequestCase> {};

TEST_P(RequestsKeptFromALostConnection, AreOfferedAgainAfterReconnecting)
{
    const KeptRequestCase& c = GetParam();
    installGame();
    const CPortalPacket gameInfo = writeGameInfo({"Cue", 0, kCode, kVersion});
    // Each script plays the flow up to the close and then again on a second connection. A new user
    // goes straight to the registration there; the other two requests need a login before the
    // portal takes them.
    switch (c.under) {
    case LostUnder::newUserDialog:
        ASSERT_NO_FATAL_FAILURE(connectWith({pausePortal(300), closePortal(), expectPortal(CL_HELLO),
                                             sendPortal(gameInfo), expectPortal(CL_NEW_USER)}));
        break;
    case LostUnder::userInfoDialog:
        ASSERT_NO_FATAL_FAILURE(connectWith(toUserInfo(
            {pausePortal(100), closePortal(), expectPortal(CL_HELLO), sendPortal(gameInfo), expectPortal(CL_LOGIN),
             sendPortal(writeLoginResult({0, 0})), expectPortal(CL_USER_INFO_REQUEST),
             sendPortal(writeUserInfo(SV_USER_INFO, {"pw1", "Kim", "800101-1234567", "f60", "f20", "f30"})),
             expectPortal(CL_USER_INFO_CHANGE)})));
        break;
    default:
        ASSERT_NO_FATAL_FAILURE(connectWith({expectPortal(CL_LOGIN), sendPortal(writeLoginResult({0, 3})),
                                             pausePortal(100), closePortal(), expectPortal(CL_HELLO),
                                             sendPortal(gameInfo), expectPortal(CL_LOGIN),
                                             sendPortal(writeLoginResult({0, 3})), expectPortal(CL_PAID_REGISTER)}));
        break;
    }
    answer = plat::IDRETRY;
    int runs = 0;
    std::vector<std::string> offered;
    DriveDialogs drive([&](QDialog& d, int templateId) {
        auto edit = [&](int id) {
            return templateId == CNewUserDlg::kTemplate ? static_cast<CNewUserDlg&>(d).edit(id)
                                                        : static_cast<CBillingNumberDlg&>(d).edit(id);
        };
        // The first run types and loses the connection; the second types nothing and only reads,
        // so what is sent in the end is what the launcher itself put back.
        if (++runs == 1) {
            for (const Typed& t : c.typed)
                type(edit(t.edit), t.text);
            // Here the launcher has noticed the loss before OK is pressed, unlike in
            // RequestsOnALostConnection, where the answer comes before the notice.
            ASSERT_TRUE(pumpUntil([&] { return !dlg->connectionUp(); })) << "the close reached the launcher";
        } else {
            for (const Typed& t : c.typed)
                offered.push_back(edit(t.edit)->text().toStdString());
        }
        if (templateId == CNewUserDlg::kTemplate)
            static_cast<CNewUserDlg&>(d).OnOK();
        else
            static_cast<CBillingNumberDlg&>(d).OnOK();
    });
    ASSERT_NO_FATAL_FAILURE(openTheFlow(c.under));
    ASSERT_TRUE(pumpUntil([&] { return boxesWith(150) == 1; }));
    EXPECT_EQ(notDeliveredBoxes(boxes), 1u);
    advance(300);
    ASSERT_TRUE(scriptDone());
    EXPECT_EQ(server.failure(), "");
    // Exactly two: a third run would mean that the kept request was offered again although it had
    // been sent.
    EXPECT_EQ(runs, 2);
    std::vector<std::string> typed;
    for (const Typed& t : c.typed)
        typed.push_back(t.text);
    EXPECT_EQ(offered, typed) << "offered again as typed";
    // Fatal, because the search below relies on finding the message before its iterator is used.
    ASSERT_EQ(countReceived(c.request), 1u);
    const std::vector<RecordedPortalMessage> got = server.received();
    auto sent = std::find_if(got.begin(), got.end(), [&](const RecordedPortalMessage& m) { return m.id == c.request; });
    // Connections are numbered from 0, so 1 is the one made after the loss.
    EXPECT_EQ(sent->connection, 1) << "on the new connection";
    // Searched as raw bytes, which works because the typed texts are plain ASCII and code page 949
    // leaves those unchanged. The two parts of the number are found separately in the joined
    // "800101-2234567", and the confirmation is found as the password it equals.
    for (const Typed& t : c.typed)
        EXPECT_NE(std::search(sent->bytes.begin(), sent->bytes.end(), t.text, t.text + std::strlen(t.text)),
                  sent->bytes.end())
            << t.text;
}

// In the row UserInfoChange the portal sends "pw1" and "f20" again on the second connection. The
// kept "pw7" and "new20" have to win over them in the dialog, or the person's changes would be
// lost without a word.
INSTANTIATE_TEST_SUITE_P(
    Rows, RequestsKeptFromALostConnection,
    ::testing::Values(KeptRequestCase{"NewUser",
                                      LostUnder::newUserDialog,
                                      CL_NEW_USER,
                                      {{CNewUserDlg::IDC_ID, "lee"},
                                       {CNewUserDlg::IDC_PASSWORD, "pw9"},
                                       {CNewUserDlg::IDC_CONFIRMATION, "pw9"},
                                       {CNewUserDlg::IDC_NAME, "Lee"},
                                       {CNewUserDlg::IDC_RESIDENT_1, "800101"},
                                       {CNewUserDlg::IDC_RESIDENT_2, "2234567"}}},
                      KeptRequestCase{"UserInfoChange",
                                      LostUnder::userInfoDialog,
                                      CL_USER_INFO_CHANGE,
                                      {{CNewUserDlg::IDC_PASSWORD, "pw7"},
                                       {CNewUserDlg::IDC_CONFIRMATION, "pw7"},
                                       {CNewUserDlg::IDC_FIELD_20, "new20"}}},
                      KeptRequestCase{"PaidRegister",
                                      LostUnder::billingDialog,
                                      CL_PAID_REGISTER,
                                      {{CBillingNumberDlg::IDC_PART_1, "123456"},
                                       {CBillingNumberDlg::IDC_PART_2, "7654321"}}}),
    [](const ::testing::TestParamInfo<KeptRequestCase>& info) { return std::string(info.param.name); });

// ---- billing numbers ----

TEST_F(AccountTest, APurpose4LoginRegistersTheBillingNumberWithTheFixedValueNotTheTypedPassword)
{
    // The login result {0, 3} after the paid registration's login opens the billing dialog; the
    // same pair is used wherever these tests need that dialog.
    ASSERT_NO_FATAL_FAILURE(connectWith({expectPortal(CL_LOGIN), sendPortal(writeLoginResult({0, 3})),
                                         expectPortal(CL_PAID_REGISTER)}));
    DriveDialogs drive([&](QDialog& d, int templateId) {
        // Makes sure the cast below is to the dialog that really opened.
        ASSERT_EQ(templateId, 131);
        auto& dialog = static_cast<CBillingNumberDlg&>(d);
        EXPECT_TRUE(dialog.edit(CBillingNumberDlg::IDC_PASSWORD)->isEnabled());
        type(dialog.edit(CBillingNumberDlg::IDC_PART_1), "123456");
        type(dialog.edit(CBillingNumberDlg::IDC_PART_2), "1234567");
        type(dialog.edit(CBillingNumberDlg::IDC_PASSWORD), "mysecret");
        dialog.OnOK();
    });
    dlg->onControlButton(IDC_PAID_REGISTER);
    ASSERT_TRUE(scriptDone());
    EXPECT_EQ(server.failure(), "");
    CPortalPacket sent = lastOf(CL_PAID_REGISTER);
    PaidRegisterMessage m = readPaidRegister(sent);
    EXPECT_EQ(m.part1, "123456");
    EXPECT_EQ(m.part2, "1234567");
    EXPECT_EQ(m.passwordValue, "qorimvexa");
    // The login went out over the same connection, so the whole stream is taken and not just the
    // registration message.
    std::vector<uint8_t> stream = server.receivedStream();
    EXPECT_EQ(std::search(stream.begin(), stream.end(), std::begin("mysecret"), std::end("mysecret") - 1), stream.end())
        << "the typed password never leaves";
}

TEST_F(AccountTest, ACancelledBillingNumberGoesOn)
{
    // The script ends with CL_PROCEED in the place where a registration would come: cancelling
    // skips the request, not the launch.
    ASSERT_NO_FATAL_FAILURE(connectWith({expectPortal(CL_LOGIN), sendPortal(writeLoginResult({0, 3})),
                                         expectPortal(CL_PROCEED)}));
    DriveDialogs drive([&](QDialog& d, int) { d.reject(); });
    dlg->onControlButton(IDC_PAID_REGISTER);
    ASSERT_TRUE(scriptDone());
    EXPECT_EQ(server.failure(), "");
    EXPECT_EQ(countReceived(CL_PAID_REGISTER), 0u);
}

// Reads the dialog's own focusedItem, so the dialog need not be shown. The first part is full at
// six characters and the second at seven: "12345" keeps the caret, "123456" moves it to part 2,
// where six characters keep it and "1234567" moves it on to the password.
TEST_F(AccountTest, TheBillingDialogMovesTheCaretWhenAPartIsFull)
{
    CBillingNumberDlg dialog;
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.focusedItem, CBillingNumberDlg::IDC_PART_1);
    type(dialog.edit(CBillingNumberDlg::IDC_PART_1), "12345");
    EXPECT_EQ(dialog.focusedItem, CBillingNumberDlg::IDC_PART_1);
    type(dialog.edit(CBillingNumberDlg::IDC_PART_1), "123456");
    EXPECT_EQ(dialog.focusedItem, CBillingNumberDlg::IDC_PART_2);
    type(dialog.edit(CBillingNumberDlg::IDC_PART_2), "123456");
    EXPECT_EQ(dialog.focusedItem, CBillingNumberDlg::IDC_PART_2);
    type(dialog.edit(CBillingNumberDlg::IDC_PART_2), "1234567");
    EXPECT_EQ(dialog.focusedItem, CBillingNumberDlg::IDC_PASSWORD);
}

struct MenuCase {
    const char* name;
    bool ok;
};

struct RegisterIpFromTheMenu : AccountTest, ::testing::WithParamInterface<MenuCase> {};

TEST_P(RegisterIpFromTheMenu, WritesTheSerialValuesOnlyOnOk)
{
    const MenuCase& c = GetParam();
    installGame();
    // With 1 as the second value of the game information the launcher logs in without a button
    // being pressed.
    ASSERT_NO_FATAL_FAILURE(connectWith({sendPortal(writeGameInfo({"Cue", 1, kCode, kVersion})), expectPortal(CL_LOGIN)}));
    // The login reaching the portal shows that the launcher has taken the game information, whose
    // code the serial values are looked up under below.
    ASSERT_TRUE(scriptDone());
    // Starts as true, so the check after the dialog also fails when no dialog opened.
    bool passwordEnabled = true;
    DriveDialogs drive([&](QDialog& d, int) {
        auto& dialog = static_cast<CBillingNumberDlg&>(d);
        passwordEnabled = dialog.edit(CBillingNumberDlg::IDC_PASSWORD)->isEnabled();
        type(dialog.edit(CBillingNumberDlg::IDC_PART_1), "654321");
        type(dialog.edit(CBillingNumberDlg::IDC_PART_2), "7654321");
        if (c.ok)
            dialog.OnOK();
        else
            dialog.reject();
    });
    dlg->OnSysCommand(IDM_REGISTER_IP);
    EXPECT_FALSE(passwordEnabled);
    // "<missing>" stands for a value that is not there, which keeps a cancelled run apart from one
    // that wrote an empty serial.
    EXPECT_EQ(profileValue(kCode, "Serial1"), c.ok ? "654321" : "<missing>");
    EXPECT_EQ(profileValue(kCode, "Serial2"), c.ok ? "7654321" : "<missing>");
}

INSTANTIATE_TEST_SUITE_P(Rows, RegisterIpFromTheMenu, ::testing::Values(MenuCase{"Ok", true}, MenuCase{"Cancel", false}),
                         [](const ::testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });

// ---- the paid registration's results ----

struct PaidCase {
    const char* name;
    uint8_t result;
    // Selects the wording: 1 speaks of members, 2 of paid users.
    int scriptNumber;
    // Empty when the result is not told at all; the icon of such a row is not looked at.
    std::string text;  // UTF-8
    unsigned icon;
    uint8_t paidAfter;
};

std::ostream& operator<<(std::ostream& out, const PaidCase& c) { return out << c.name; }

// Runs the rows with a fixed time zone, since the period in the text is printed as local dates.
// The start 946684800 is midnight of 1 January 2000 in UTC: 09:00 the same day in Seoul, but still
// 31 December 1999 in a zone west of Greenwich.
struct PaidResults : AccountTest, ::testing::WithParamInterface<PaidCase> {
    void SetUp() override
    {
        const char* tz = std::getenv("TZ");
        // Copied into a string before setenv, which may invalidate the pointer that getenv
        // returned.
        savedTz = tz ? std::optional<std::string>(tz) : std::nullopt;
        ::setenv("TZ", "Asia/Seoul", 1);
        ::tzset();
        // The zone is set before the fixture starts, so whatever it builds sees the same zone as
        // the test.
        AccountTest::SetUp();
    }
    void TearDown() override
    {
        // The fixture goes first, while its zone is still in force; only then is the zone of the
        // process put back.
        AccountTest::TearDown();
        if (savedTz)
            ::setenv("TZ", savedTz->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    // Empty when TZ was not set at all, which has to be undone with unsetenv: an empty TZ is a
    // different setting from none.
    std::optional<std::string> savedTz;
};

TEST_P(PaidResults, EachResultIsToldAndTheLaunchGoesOn)
{
    const PaidCase& c = GetParam();
    // Expected in each row: a refused number holds the launch up no more than an accepted one.
    ASSERT_NO_FATAL_FAILURE(connectWith({expectPortal(CL_PROCEED)}));
    dlg->scriptNumber = c.scriptNumber;
    CPortalPacket result = writePaidRegisterResult({c.result, 946684800u, 978307200u});
    // Handed straight to the handler, so no login or billing dialog has to come first.
    dlg->onPaidRegisterResult(result);
    ASSERT_TRUE(scriptDone());
    EXPECT_EQ(server.failure(), "");
    if (c.text.empty()) {
        EXPECT_TRUE(boxes.empty());
    } else {
        ASSERT_EQ(boxes.size(), 1u);
        // Compared in full, which also fixes the order of the two dates: 946684800 prints as
        // 2000년01월01일 and comes first, 978307200 as 2001년01월01일.
        EXPECT_EQ(boxes[0].text, plat::cp949(c.text));
        EXPECT_EQ(boxes[0].flags, plat::MB_OK | c.icon);
    }
    EXPECT_EQ(dlg->PaidFlag, c.paidAfter);
}

// Results 0 and 2 appear with both script numbers because their wording depends on it. Only result
// 0 sets PaidFlag. Result 9 stands for a value the launcher does not know: no box, no flag, and
// the launch still goes on.
INSTANTIATE_TEST_SUITE_P(
    Rows, PaidResults,
    ::testing::Values(
        PaidCase{"Registered", 0, 2,
                 "유료 사용자로 등록되었습니다.\n사용기간은 2000년01월01일에서 2001년01월01일까지 입니다.",
                 plat::MB_ICONINFORMATION, 1},
        PaidCase{"RegisteredAsMember", 0, 1,
                 "회원으로 등록되었습니다.\n사용기간은 2000년01월01일에서 2001년01월01일까지 입니다.",
                 plat::MB_ICONINFORMATION, 1},
        PaidCase{"NoSuchNumber", 1, 2, "존재하지 않는 과금 번호입니다.", plat::MB_ICONERROR, 0},
        PaidCase{"NoMore", 2, 2, "더 이상 유료 사용자로 등록할 수 없습니다.", plat::MB_ICONERROR, 0},
        PaidCase{"NoMoreMembers", 2, 1, "더 이상 회원으로 등록할 수 없습니다.", plat::MB_ICONERROR, 0},
        PaidCase{"WrongNumberOrPassword", 3, 2, "잘못된 과금번호이거나 비밀번호가 틀립니다.", plat::MB_ICONERROR, 0},
        PaidCase{"PeriodOver", 4, 2, "사용기간이 지난 과금번호 입니다.", plat::MB_ICONERROR, 0},
        PaidCase{"Unknown", 9, 2, "", 0, 0}),
    [](const ::testing::TestParamInfo<PaidCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace launcher::testing
