// The demo server against scripted clients: the waiting room, rooms, a
// whole game against the robot, the relay between two clients, the tour.
#include "peers/billiards/billiards_server.h"
#include "peers/billiards/demo_world.h"
#include "peers/billiards/tests/test_client.h"

#include "platform/encoding/cp949.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <mutex>

namespace peer::testing {
namespace {

class DemoWorldTest : public ::testing::Test {
protected:
    DemoOptions options;
    std::unique_ptr<DemoWorld> world;
    BilliardsServer server;
    std::mutex logLock;
    std::vector<std::string> logLines;  // what the world logged, from the server's thread

    void start()
    {
        options.robotPauseMs = 20;
        world = std::make_unique<DemoWorld>(options);
        world->setLog([this](const std::string& line) {
            std::lock_guard hold(logLock);
            logLines.push_back(line);
        });
        server.setWorld(world.get());
        ASSERT_TRUE(server.listen(0));
        server.start();
    }
    void TearDown() override { server.stop(); }
    // Starts the server with a quick tour: a client idle in the waiting room
    // is taken into a room with the robot and the game starts.
    void startWithTour()
    {
        options.tourAfterMs = 100;
        options.tourStartAfterMs = 100;
        start();
    }

    // The lines logged so far that start with `start`.
    std::vector<std::string> logged(const std::string& start)
    {
        std::lock_guard hold(logLock);
        std::vector<std::string> found;
        for (const std::string& line : logLines)
            if (line.rfind(start, 0) == 0)
                found.push_back(line);
        return found;
    }
    // Waits until a line that starts with `start` is logged.
    bool waitForLogged(const std::string& start)
    {
        return server.waitFor([&](const auto&) { return !logged(start).empty(); }, 5000);
    }

    void enter(TestClient& c, const std::string& name)
    {
        c.name = name;
        ASSERT_TRUE(c.connect(server.port()));
        ASSERT_TRUE(c.login(name));
    }

    // Plays the game to its end as the client: shoots on its turns (at the
    // first object ball), runs every relayed shot, and shows every block it
    // takes to `watch` first. Returns the winner's name.
    std::string playToTheEnd(TestClient& c, int maxShots = 60,
                             const std::function<void(const GameBlock&)>& watch = {})
    {
        ShotMessage balls;  // the balls now
        std::string shooter;
        auto shootIfMine = [&] {
            if (shooter != c.name)
                return;
            ShotMessage s = balls;
            s.valid = 1;
            s.shooter = c.name;
            const int target = c.cueBall == 0 ? 2 : 2;
            s.aimX = balls.x[target] / 1.6f;
            s.aimY = balls.y[target] / 1.6f;
            s.power = 600;
            c.send(encode(s));
        };
        for (int shots = 0; shots < maxShots;) {
            auto b = c.next(10000);
            if (!b)
                return "(silence)";
            if (watch)
                watch(*b);
            switch (blockCode(*b)) {
            case SM_GAME_START: {
                GameStartMessage g;
                EXPECT_TRUE(decode(*b, g));
                balls.x = g.x;
                balls.y = g.y;
                for (int i = 0; i < ballCountFor(c.gameType); ++i)
                    balls.inPlay[i] = 1;
                c.cueBall = g.cueBall;
                shooter = g.firstShooter;
                shootIfMine();
                break;
            }
            case SM_SHOT: {
                ShotMessage s;
                EXPECT_TRUE(decode(*b, s));
                ShotOutcome out = c.runShot(s);
                EXPECT_TRUE(out.finished);
                ++shots;
                break;
            }
            case SM_TURN: {
                TurnMessage t;
                decode(*b, t);
                balls.x = t.x;
                balls.y = t.y;
                balls.inPlay = t.inPlay;
                c.cueBall = t.cueBall;
                shooter = t.nextShooter;
                shootIfMine();
                break;
            }
            case SM_WINNER: {
                WinnerMessage w;
                decode(*b, w);
                return w.name;
            }
            default:
                break;
            }
        }
        return "(too many shots)";
    }
};

TEST_F(DemoWorldTest, AnyUserEntersTheWaitingRoomWithItsLists)
{
    options.gameType = 1;
    start();
    TestClient a;
    enter(a, "amy");
    EXPECT_EQ(a.gameType, 1);
    auto users = a.waitFor(SM_USER_LIST);
    ASSERT_TRUE(users);
    UserListMessage list;
    decode(*users, list);
    ASSERT_EQ(list.users.size(), 2u);
    EXPECT_EQ(list.users[0].name, "robot");
    EXPECT_EQ(list.users[1].name, "amy");

    // A second user with the same id is refused; another one is told to amy.
    TestClient again;
    again.connect(server.port());
    again.waitFor(SM_SERVER_READY);
    again.send(encode(LoginRequest{"amy", 1}));
    auto refused = again.waitFor(SM_LOGIN_RESULT);
    ASSERT_TRUE(refused);
    LoginResultMessage r;
    decode(*refused, r);
    EXPECT_EQ(r.status, -3);
    TestClient b;
    enter(b, "bob");
    auto entered = a.waitFor(SM_USER_ENTERED);
    ASSERT_TRUE(entered);
    UserEnteredMessage e;
    decode(*entered, e);
    EXPECT_EQ(e.name, "bob");
}

TEST_F(DemoWorldTest, ChatWhispersAndInformation)
{
    start();
    TestClient a, b;
    enter(a, "amy");
    enter(b, "bob");
    a.send(encode(ChatRequest{"amy", "hello all"}));
    auto line = b.waitForChat(0);
    ASSERT_TRUE(line);
    EXPECT_EQ(*line, (ChatMessage{"amy", "hello all", 0}));
    b.send(encode(ChatRequest{"bob", "/to amy psst"}));
    ASSERT_TRUE(a.waitForChat(0));  // amy's own line first
    auto whisper = a.waitForChat(0);
    ASSERT_TRUE(whisper);
    EXPECT_EQ(*whisper, (ChatMessage{"bob", "psst", 0}));
    ASSERT_TRUE(b.waitForChat(0));  // bob's copy of it
    // The robot is listed, so a whisper to it goes out like any other;
    // only a name nobody has is refused.
    b.send(encode(ChatRequest{"bob", "/to robot hi"}));
    auto toRobot = b.waitForChat(0);
    ASSERT_TRUE(toRobot);
    EXPECT_EQ(*toRobot, (ChatMessage{"bob", "hi", 0}));
    b.send(encode(ChatRequest{"bob", "/to nobody hi"}));
    auto refused = b.waitForChat(3);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->text, plat::cp949("없는 아이디입니다"));
    a.send(encode(UserInfoRequest{"amy", "bob"}));
    auto info = a.waitFor(SM_USER_INFO);
    ASSERT_TRUE(info);
    UserInfoMessage u;
    decode(*info, u);
    EXPECT_EQ(u.found, 1);
    EXPECT_EQ(u.name, "bob");
    a.send(encode(UserInfoRequest{"amy", "nobody"}));
    info = a.waitFor(SM_USER_INFO);
    ASSERT_TRUE(info);
    decode(*info, u);
    EXPECT_EQ(u.found, 0);
}

TEST_F(DemoWorldTest, AWholeGameAgainstTheRobot)
{
    start();
    TestClient c;
    enter(c, "me");
    c.send(encode(CreateRoomRequest{-1, "table", "", 4, 0, 0}));
    auto move = c.waitFor(SM_ROOM_MOVE);
    ASSERT_TRUE(move);
    RoomMoveMessage m;
    decode(*move, m);
    EXPECT_EQ(m.room, 1);
    // The robot comes in and asks for the game.
    auto request = c.waitFor(SM_GAME_REQUEST);
    ASSERT_TRUE(request);
    GameRequestMessage g;
    decode(*request, g);
    EXPECT_EQ(g, (GameRequestMessage{"robot", 1, 1}));
    c.send(encodeCodeOnly(CM_GAME_START));
    const std::string winner = playToTheEnd(c);
    EXPECT_TRUE(winner == "me" || winner == "robot") << winner;
    auto money = c.waitFor(SM_MONEY);
    ASSERT_TRUE(money);
    MoneyMessage mm;
    decode(*money, mm);
    ASSERT_EQ(mm.entries.size(), 2u);
    auto after = c.waitFor(SM_ROOM_STATE);
    ASSERT_TRUE(after);
    RoomStateMessage state;
    decode(*after, state);
    EXPECT_EQ(state.inGame, 0);
    EXPECT_TRUE(server.waitFor([&](const auto&) { return world->gamesFinished() == 1; }, 1000));
    EXPECT_EQ(server.failure(), "");
}

// The log, which the demo scripts read to say what happened: a line for each
// settled shot, who scored and the points so far, then the winner.
TEST_F(DemoWorldTest, TheLogTellsEachShotAndTheWinner)
{
    start();
    TestClient c;
    enter(c, "me");
    c.send(encode(CreateRoomRequest{-1, "table", "", 4, 0, 0}));
    ASSERT_TRUE(c.waitFor(SM_GAME_REQUEST));
    c.send(encodeCodeOnly(CM_GAME_START));
    const std::string winner = playToTheEnd(c);
    ASSERT_TRUE(waitForLogged("\"" + winner + "\" won in room 1"));
    const std::vector<std::string> shots = logged("\"");
    std::vector<std::string> shotLines;
    for (const std::string& line : shots)
        if (line.find(" shot in room 1 and scored") != std::string::npos)
            shotLines.push_back(line);
    ASSERT_EQ(shotLines.size(), world->shotLog().size());
    // The last shot is the winner's, which reached the target.
    EXPECT_EQ(shotLines.back(), "\"" + winner + "\" shot in room 1 and scored: 2 of 2 points");
    for (const std::string& line : shotLines)
        EXPECT_TRUE(line.rfind("\"me\" shot", 0) == 0 || line.rfind("\"robot\" shot", 0) == 0) << line;
}

// A name the server refuses is logged with the reason, for the demo scripts
// to tell a person what to change.
TEST_F(DemoWorldTest, TheLogSaysWhyANameIsRefused)
{
    start();
    TestClient inside;
    enter(inside, "amy");
    const struct {
        std::string name;
        std::string line;
    } cases[] = {
        {"", "refused \"\": no name"},
        {"robot", "refused \"robot\": the robot's own name"},
        {"amy", "refused \"amy\": a user of that name is inside"},
    };
    for (const auto& c : cases) {
        TestClient again;
        ASSERT_TRUE(again.connect(server.port()));
        again.waitFor(SM_SERVER_READY);
        again.send(encode(LoginRequest{c.name, 1}));
        ASSERT_TRUE(again.waitFor(SM_LOGIN_RESULT)) << c.name;
        EXPECT_TRUE(waitForLogged(c.line)) << c.line;
    }
}

// A player whose client goes away during a game gives it up; the log says
// so before it names the winner, so that a win is not taken for a shot's.
TEST_F(DemoWorldTest, TheLogTellsAGameGivenUpByAClientThatWentAway)
{
    startWithTour();
    TestClient c;
    enter(c, "me");
    ASSERT_TRUE(c.waitFor(SM_GAME_START, 3000));
    c.close();  // before it finished the robot's first shot
    ASSERT_TRUE(waitForLogged("\"me\" left"));
    const std::vector<std::string> told = logged("\"");
    const std::vector<std::string> end(told.end() - 3, told.end());
    EXPECT_EQ(end, (std::vector<std::string>{"\"me\" went away in room 1 before the game's end: the game is given up",
                                             "\"robot\" won in room 1", "\"me\" left"}));
    EXPECT_TRUE(logged("\"robot\" shot").empty()) << "no shot was settled";
}

// The turn's per-player values come in the order of the room's members (the
// order of the score panel's rows), whoever shoots first: read at the
// record's offsets, each member's row holds that member's points.
TEST_F(DemoWorldTest, TheTurnsPointsStandOnTheRowsOfTheRoomsMembers)
{
    options.targetPoints = 3;
    start();
    TestClient c;
    enter(c, "me");
    c.send(encode(CreateRoomRequest{-1, "table", "", 4, 0, 0}));
    ASSERT_TRUE(c.waitFor(SM_ROOM_MOVE));
    ASSERT_TRUE(c.waitFor(SM_GAME_REQUEST));  // the robot has come in
    c.send(encodeCodeOnly(CM_GAME_START));

    auto i32At = [](const GameBlock& b, size_t at) {
        return static_cast<int32_t>(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
                                    uint32_t(b[at + 3]) << 24);
    };
    constexpr size_t kChange = 260, kShown = 276;
    std::vector<std::string> rows;
    std::map<std::string, int32_t> points;
    std::string shooter;
    int robotPointsSeen = 0, turns = 0;
    const std::string winner = playToTheEnd(c, 60, [&](const GameBlock& b) {
        switch (blockCode(b)) {
        case SM_ROOM_STATE: {
            RoomStateMessage state;
            decode(b, state);
            rows.clear();
            for (const RoomMember& m : state.members)
                rows.push_back(m.name);
            break;
        }
        case SM_SHOT: {
            ShotMessage shot;
            decode(b, shot);
            shooter = shot.shooter;
            break;
        }
        case SM_TURN: {
            ++turns;
            const int32_t scored = i32At(b, 28) > 0 ? 1 : 0;
            points[shooter] += scored;
            if (scored && shooter == "robot")
                ++robotPointsSeen;
            ASSERT_EQ(rows, (std::vector<std::string>{"me", "robot"}));
            for (size_t row = 0; row < rows.size(); ++row) {
                EXPECT_EQ(i32At(b, kShown + 4 * row), points[rows[row]]) << rows[row] << " after turn " << turns;
                EXPECT_EQ(i32At(b, kChange + 4 * row), rows[row] == shooter ? scored : 0)
                    << rows[row] << " after turn " << turns;
            }
            break;
        }
        default:
            break;
        }
    });
    EXPECT_TRUE(winner == "me" || winner == "robot") << winner;
    EXPECT_GT(robotPointsSeen, 0) << "the robot made no point before the end";
}

TEST_F(DemoWorldTest, TwoClientsShareTheShotsOfTheirTable)
{
    start();
    TestClient a, b;
    enter(a, "amy");
    enter(b, "bob");
    // A password keeps the robot out.
    a.send(encode(CreateRoomRequest{7, "duel", "12", 4, 1, 0}));
    ASSERT_TRUE(a.waitFor(SM_ROOM_MOVE));
    b.send(encode(JoinRoomRequest{7, "99"}));
    auto refused = b.waitForChat(3);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->text, plat::cp949("비밀번호가 틀렸습니다"));
    b.send(encode(JoinRoomRequest{7, "12"}));
    ASSERT_TRUE(b.waitFor(SM_ROOM_MOVE));
    b.send(encode(GameRequestRequest{"bob", 1}));
    ASSERT_TRUE(a.waitFor(SM_GAME_REQUEST));
    a.send(encodeCodeOnly(CM_GAME_START));
    auto start = a.waitFor(SM_GAME_START);
    ASSERT_TRUE(start);
    GameStartMessage gs;
    decode(*start, gs);
    EXPECT_EQ(gs.firstShooter, "amy");
    ASSERT_TRUE(b.waitFor(SM_GAME_START));

    // amy aims and shoots: the aim goes to bob only, the shot to both.
    a.send(encode(AimRequest{"amy", 300.0f, 150.0f}));
    ShotMessage shot;
    shot.shooter = "amy";
    shot.x = gs.x;
    shot.y = gs.y;
    shot.inPlay = {1, 1, 1};
    shot.aimX = gs.x[2] / 1.6f;
    shot.aimY = gs.y[2] / 1.6f;
    shot.power = 500;
    a.send(encode(shot));
    auto aimAtB = b.waitFor(SM_AIM);
    ASSERT_TRUE(aimAtB);
    auto shotAtA = a.waitFor(SM_SHOT);
    auto shotAtB = b.waitFor(SM_SHOT);
    ASSERT_TRUE(shotAtA && shotAtB);
    EXPECT_EQ(*shotAtA, *shotAtB);
    for (const GameBlock& seen : a.seen)
        EXPECT_NE(blockCode(seen), SM_AIM) << "the shooter is not sent its own aim";

    // bob's client finishes first: tolerated; amy's report settles the shot.
    b.runShot(ShotMessage{});
    a.send(encode(PocketText{"amy", 7}));
    ShotMessage relayed;
    decode(*shotAtA, relayed);
    a.runShot(relayed);
    auto turn = b.waitFor(SM_TURN);
    ASSERT_TRUE(turn);
    EXPECT_TRUE(server.waitFor(
        [](const std::vector<ReceivedBlock>& r) {
            for (const ReceivedBlock& x : r)
                if (x.pocketText && x.pocket.ball == 7 && x.pocket.userId == "amy")
                    return true;
            return false;
        },
        1000));
    // Exactly one turn for the shot.
    EXPECT_FALSE(b.waitFor(SM_TURN, 200));
}

TEST_F(DemoWorldTest, TheTourTakesAnIdleClientIntoAGame)
{
    startWithTour();
    TestClient c;
    enter(c, "idle");
    auto move = c.waitFor(SM_ROOM_MOVE, 3000);
    ASSERT_TRUE(move);
    auto started = c.waitFor(SM_GAME_START, 3000);
    ASSERT_TRUE(started);
    GameStartMessage g;
    decode(*started, g);
    EXPECT_EQ(g.firstShooter, "robot");
    // The robot shoots first.
    ASSERT_TRUE(c.waitFor(SM_SHOT, 3000));
}

// A robot that misses takes one soft shot that scores nothing: the turn
// that follows is the player's, and the robot has no point.
TEST_F(DemoWorldTest, ARobotThatMissesPassesTheTurnAfterItsShot)
{
    options.robotMisses = true;
    start();
    TestClient c;
    enter(c, "me");
    c.send(encode(CreateRoomRequest{-1, "table", "", 4, 0, 0}));
    ASSERT_TRUE(c.waitFor(SM_ROOM_MOVE));
    ASSERT_TRUE(c.waitFor(SM_GAME_REQUEST));
    c.send(encodeCodeOnly(CM_GAME_START));
    auto started = c.waitFor(SM_GAME_START);
    ASSERT_TRUE(started);
    GameStartMessage g;
    decode(*started, g);
    c.cueBall = g.cueBall;
    auto relayed = c.waitFor(SM_SHOT, 3000);
    ASSERT_TRUE(relayed);
    ShotMessage shot;
    decode(*relayed, shot);
    EXPECT_EQ(shot.shooter, "robot");
    EXPECT_LE(c.runShot(shot).result, 0);
    auto turn = c.waitFor(SM_TURN, 3000);
    ASSERT_TRUE(turn);
    TurnMessage t;
    decode(*turn, t);
    EXPECT_EQ(t.nextShooter, "me");
}

TEST(PortBands, EachBandGivesItsGameType)
{
    EXPECT_EQ(gameTypeOfPort(7000), 5);
    EXPECT_EQ(gameTypeOfPort(7110), 0);
    EXPECT_EQ(gameTypeOfPort(7299), 1);
    EXPECT_EQ(gameTypeOfPort(7300), 4);
    EXPECT_EQ(gameTypeOfPort(7400), -1);
    EXPECT_EQ(gameTypeOfPort(6999), -1);
    BilliardsServer s;
    ASSERT_TRUE(s.listenInBand(4));
    EXPECT_EQ(gameTypeOfPort(s.port()), 4);
    EXPECT_FALSE(BilliardsServer().listenInBand(2));
}

} // namespace
} // namespace peer::testing
