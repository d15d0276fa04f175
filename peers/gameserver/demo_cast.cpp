/*
 * Builds the demo's users from a fixed table and turns each record into the forms that the lists,
 * the tables and the information window take. Money and class are tied by two functions that must
 * agree: demoMoneyInClass() gives a sum that demoMoneyClass() puts back in the same class under
 * the same pokerBounds.
 */
#include "peers/gameserver/demo_cast.h"

#include "platform/encoding/cp949.h"

namespace peer {

uint8_t demoMoneyClass(uint64_t money, bool pokerBounds)
{
    if (money == 0)
        return 0;
    uint64_t bound = pokerBounds ? 9999 : 99;
    uint8_t moneyClass = 1;
    // The bound gains a 9 with each class. Without poker bounds, 2500 passes 99 and 999 but not
    // 9999, which makes class 3; with them it stays in class 1.
    for (; moneyClass < 8 && money > bound; ++moneyClass)
        bound = bound * 10 + 9;
    return moneyClass;
}

uint64_t demoMoneyInClass(uint8_t moneyClass, uint16_t number, bool pokerBounds)
{
    if (moneyClass == 0)
        return 0;
    uint64_t step = 1;
    for (int k = 0; k < moneyClass + (pokerBounds ? 2 : 0); ++k)
        step *= 10;
    // Number 8 in class 5 gets 9 times 100,000 units, or 9 times 10,000,000 with poker bounds. The
    // factor stays within 1 to 9, so the sum never spills into the next class.
    return step * (1 + number % 9);
}

std::vector<DemoCastMember> demoCast(bool pokerBounds)
{
    struct Row {
        uint16_t number;
        const char* id;
        const char* nickname;  // UTF-8; the ID where the user has none
        uint8_t level;
        bool inARoom;
        uint8_t startClass, sex, bodyType;
    };
    static const Row rows[] = {
        {2, "bluejay", "파랑새", 2, false, 2, 1, 1},  {3, "hanbyul", "한별", 5, true, 4, 2, 2},
        {4, "minsu77", nullptr, 1, true, 1, 1, 3},     {5, "seoyeon", "서연", 4, true, 3, 2, 1},
        {6, "tiger", nullptr, 3, true, 3, 1, 2},       {7, "moon", nullptr, 2, true, 2, 2, 2},
        {8, "river", nullptr, 6, true, 5, 1, 1},       {9, "pine", nullptr, 1, true, 1, 2, 3},
        {10, "stone", nullptr, 7, true, 6, 1, 2},      {11, "nightowl", nullptr, 3, false, 3, 2, 1},
        {12, "dalbit", nullptr, 4, true, 2, 2, 3},     {13, "minho", "민호", 2, false, 2, 1, 1},
    };
    std::vector<DemoCastMember> cast;
    for (const Row& r : rows) {
        DemoCastMember m;
        m.number = r.number;
        m.userId = r.id;
        // A user without a nickname is shown by the ID, which needs no conversion as it is plain
        // ASCII.
        m.nickname = r.nickname ? plat::cp949(r.nickname) : r.id;
        m.level = r.level;
        m.playsInARoom = r.inARoom;
        m.startClass = r.startClass;
        m.sex = r.sex;
        m.bodyType = r.bodyType;
        m.age = static_cast<uint16_t>(20 + r.number);
        m.games = 10u * r.number;
        m.wins = 4u * r.number;
        m.money = demoMoneyInClass(r.startClass, r.number, pokerBounds);
        cast.push_back(m);
    }
    return cast;
}

LobbyUser listedAs(const DemoCastMember& m, bool pokerBounds)
{
    // The class comes from the present money, not from startClass, so it follows wins and losses.
    // pokerBounds must match the bounds the money was made in.
    return {m.number,  m.userId,  m.level, static_cast<uint8_t>(m.playsInARoom ? 0 : 0xFF),
            demoMoneyClass(m.money, pokerBounds), m.sex, m.bodyType, m.face, m.hair};
}

// The money is copied, so a change to the seated record does not reach the cast by itself.
DemoBot seatedAs(const DemoCastMember& m)
{
    DemoBot b;
    b.id = m.userId;
    b.name = m.nickname;
    b.level = m.level;
    b.sex = m.sex;
    b.body = m.bodyType;
    b.face = m.face;
    b.hair = m.hair;
    b.money = m.money;
    b.games = m.games;
    b.wins = m.wins;
    return b;
}

UserInfoEntry shownAs(const DemoCastMember& m)
{
    UserInfoEntry info;
    info.age = m.age;
    info.sex = m.sex;
    info.bodyType = m.bodyType;
    info.face = m.face;
    info.hair = m.hair;
    info.clothes = 100;
    info.pants = 100;
    // The ID goes in here, whereas seatedAs() gives the nickname.
    info.name = m.userId;
    info.games = m.games;
    info.wins = m.wins;
    info.money = m.money;
    info.profile = plat::cp949("데모 사용자입니다.");
    return info;
}

} // namespace peer
