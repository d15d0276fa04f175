#pragma once
// The room the local user is in: its number, master, members with their
// texts, turn names and the game flags the room messages keep. The view owns
// one; the room and game messages fill it.
#include "billiards/records/number_grid.h"

#include <array>
#include <cstdint>
#include <string>

namespace billiards {

// One member of the room as the room data keeps it: five texts.
struct RoomMemberTexts {
    std::string name;
    std::string entryValue = "0";
    std::string shownValue = "0";
    std::string team = "A";  // "A" or "B"
    std::string ready;       // "0" or "1"; empty until a table is entered
    bool operator==(const RoomMemberTexts&) const = default;
};

class CRoomData {
public:
    CRoomData();
    virtual ~CRoomData() = default;

    // What entering a table clears: the member count, the option value, the
    // turn counter, the shooter's companion text; the grids are numbered again.
    void enterTableClear();
    // The four member entries back to their first texts (name, values and
    // ready empty or "0", team "A"), as a new room state does.
    void clearMembers();
    // The member entry of a name, or null.
    RoomMemberTexts* memberByName(const std::string& name);

    int32_t roomNumber = 0;     // 0 in the waiting room
    std::string title;
    std::string masterName;     // the room's first member; empty after leaving
    int32_t gameType = 1;
    int32_t memberCount = 0;
    int32_t running = 0;        // a game runs in the room
    int32_t optionValue = 0;
    int32_t turnCounter = 0;
    std::string shooterName;    // the current shooter
    std::string shooterCompanion;  // the shooter's companion text
    std::array<std::string, 4> turnNames;
    std::array<RoomMemberTexts, 4> members;
    std::array<CNumberGrid, 4> grids;
};

} // namespace billiards
