// The room's records do not fit the screen pool: the box names which of
// them failed in the marble client and says it plainly in the column client.
#include "puzzle/room/tests/room_fixture.h"

#include "platform/dialogs/message_box.h"

#include <string>

namespace puzzle::testing {
namespace {

class PuzzleRoomMemory : public RoomTest {};

TEST_F(PuzzleRoomMemory, ARoomThatDoesNotFitTheScreenPoolSaysWhichRecordFailed)
{
    // Each record is rounded up to its alignment in the pool: room and screen, layout, effects.
    const uint32_t room = uint32_t(sizeof(PuzzleRoom) + sizeof(PuzzleScreen) + 64);
    struct Case {
        const PuzzleVariant* variant;
        uint32_t poolBytes;
        const char* text;
    } cases[] = {
        {&beadfallVariant(), 256, "작업용 메모리가 모자랍니다.22"},
        {&beadfallVariant(), room, "작업용 메모리가 모자랍니다.23"},
        {&beadfallVariant(), room + uint32_t(sizeof(PuzzleLayout)) + 8, "작업용 메모리가 모자랍니다.24"},
        {&hexaVariant(), room + uint32_t(sizeof(PuzzleLayout)) + 8, "작업용 메모리가 모자랍니다."},
    };
    for (const Case& c : cases) {
        std::vector<plat::MessageBoxRequest> boxes;
        plat::MessageBoxHandler earlier = plat::setMessageBoxHandler([&](const plat::MessageBoxRequest& r) {
            boxes.push_back(r);
            return plat::IDOK;
        });
        fw2d::WorkPool small{};
        fw2d::poolConstruct(small);
        ASSERT_EQ(fw2d::poolCreate(small, c.poolBytes), 1);
        fw2d::WorkPool& screen = fw2d::workPools().screen;
        const fw2d::WorkPool kept = screen;
        screen = small;
        context->variant = c.variant;
        EXPECT_EQ(puzzleRoomInit(), 0) << c.text;
        screen = kept;
        fw2d::poolFree(small);
        plat::setMessageBoxHandler(earlier);
        ASSERT_EQ(boxes.size(), 1u) << c.text;
        EXPECT_EQ(plat::cp949ToUtf8(boxes[0].caption), "메모리");
        EXPECT_EQ(plat::cp949ToUtf8(boxes[0].text), c.text);
    }
}

} // namespace
} // namespace puzzle::testing
