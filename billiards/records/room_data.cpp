/*
 * Resets the room's data and finds members by name within the four fixed entries.
 */
#include "billiards/records/room_data.h"

namespace billiards {

CRoomData::CRoomData()
{
    for (CNumberGrid& g : grids)
        g.numberGridFill();
}

void CRoomData::enterTableClear()
{
    // The member entries themselves are kept; clearMembers resets those.
    memberCount = 0;
    optionValue = 0;
    turnCounter = 0;
    shooterCompanion.clear();
    for (CNumberGrid& g : grids)
        g.numberGridFill();
}

void CRoomData::clearMembers()
{
    for (RoomMemberTexts& m : members)
        m = RoomMemberTexts{"", "", "", "A", "0"};
}

RoomMemberTexts* CRoomData::memberByName(const std::string& name)
{
    // Cleared entries have empty names, so an empty search would match an unused one.
    if (name.empty())
        return nullptr;
    for (RoomMemberTexts& m : members)
        if (m.name == name)
            return &m;
    return nullptr;
}

} // namespace billiards
