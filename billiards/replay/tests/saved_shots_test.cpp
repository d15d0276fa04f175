// Saving and loading the list through the file dialogs: the file's bytes,
// a round trip of records holding 0x0A and 0x1A, more than 999 records,
// cancelled dialogs, files that cannot be made or opened, and a file of
// another game type.
#include "billiards/replay/tests/replay_fixture.h"

#include <cstring>

namespace billiards::testing {
namespace {

TEST_F(ReplayTest, SavingTwelveRecordsWritesTheCountAndTheirTextForm)
{
    // The list is filled, copied out, changed and appended again, so the records being saved hold
    // the two awkward bytes in known places.
    fill(12);
    std::vector<ShotRecord> records = listed();
    records[2].power = 10;       // 0x0A
    records[5].power = 26;       // 0x1A
    recorder.shotRecorderClear();
    for (const ShotRecord& r : records)
        recorder.shotRecorderAppend(r);

    panel.saveShotsTo(path("twelve.sav"));
    const std::string bytes = fileBytes(path("twelve.sav"));
    // Three bytes of count, 12 * 380 = 4560 bytes of records, and one 0x0D added before the 0x0A.
    // The 0x1A adds nothing.
    ASSERT_EQ(bytes.size(), 3u + 4560u + 1u) << "one extra 0x0D before the one 0x0A";
    EXPECT_EQ(bytes.substr(0, 3), std::string("12\0", 3));
    const ShotRecordBytes first = encodeShotRecord(records[0]);
    EXPECT_EQ(bytes.substr(3, 380), std::string(first.begin(), first.end()));
    // The power lies 4 bytes into a record, so record 2 has it at 3 + 760 + 4. Its little-endian
    // 0A 00 00 00 becomes five bytes on disk.
    EXPECT_EQ(bytes.substr(3 + 2 * 380 + 4, 5), std::string("\r\n\0\0\0", 5));
    // The offset is 5, not 4, because the 0x0D added in record 2 moves everything after it by one
    // byte.
    EXPECT_EQ(bytes.substr(3 + 5 * 380 + 5, 4), std::string("\x1a\0\0\0", 4));
    EXPECT_EQ(recorder.shotRecorderGetCursor(), 12) << "the records were read in turn";
    EXPECT_TRUE(view.chat.empty());
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(ReplayTest, ASavedFileComesBackWholeThroughTheDialogs)
{
    // An arbitrary window handle; both dialog requests must name it as their owner.
    frame.window = 77;
    fill(4);
    std::vector<ShotRecord> records = listed();
    records[0].power = 10;
    records[1].power = 26;
    uint32_t bits = 0x0A1A0D0A;  // a tiny finite position of every awkward byte
    // Copied bit by bit. In the file the bytes are 0A 0D 1A 0A, which also puts a 0x0D in the data
    // that no 0x0A follows.
    std::memcpy(&records[2].x[7], &bits, 4);
    records[3].sideAngle = -0.0f;
    records[3].names[1] = k("당구왕");
    recorder.shotRecorderClear();
    for (const ShotRecord& r : records)
        recorder.shotRecorderAppend(r);
    // Set as if a replay were running, so that saving has to stop it and swap the two buttons
    // back.
    fields().m_replayPlaying = 1;

    dialogs.setAnswer(path("round.sav"));
    panel.saveShots();
    EXPECT_EQ(fields().m_replayPlaying, 0);
    EXPECT_EQ(view.replayButtons[ReplayStop], 0);
    EXPECT_EQ(view.replayButtons[ReplayPlay], 1);

    recorder.shotRecorderClear();
    // A different record is left in the list, so loading must replace what is there and not add to
    // it.
    recorder.shotRecorderAppend(numbered(9));
    panel.loadShots();
    EXPECT_EQ(listed(), records);
    EXPECT_EQ(recorder.shotRecorderGetCursor(), 0);

    // One request from saving, then one from loading; they differ in openExisting alone.
    ASSERT_EQ(dialogs.requests().size(), 2u);
    for (const plat::SaveDialogRequest& r : dialogs.requests()) {
        EXPECT_EQ(r.owner, 77u);
        EXPECT_EQ(r.filterName, k("세이브파일(*.sav)"));
        EXPECT_EQ(r.pattern, "*.sav");
        EXPECT_EQ(r.defaultExtension, "sav");
    }
    EXPECT_FALSE(dialogs.requests()[0].openExisting);
    EXPECT_TRUE(dialogs.requests()[1].openExisting);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(ReplayTest, ACancelledDialogChangesNothing)
{
    fill(3);
    // An empty answer stands for a cancelled dialog. The list keeps its three records, so loading
    // must not clear it before a file has been chosen.
    dialogs.setAnswer(std::nullopt);
    panel.saveShots();
    panel.loadShots();
    EXPECT_EQ(recorder.shotRecorderCount(), 3);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(ReplayTest, MoreThan999RecordsSaveTheFirst999AndSaySo)
{
    // The count field has three bytes, so 999 is the most it can state. Of 1001 records, 2 are
    // left out, and the chat line must name that number.
    for (int32_t n = 0; n < 1001; ++n)
        recorder.shotRecorderAppend(numbered(n % 50));
    panel.saveShotsTo(path("many.sav"));
    // The added 0x0D bytes are taken out first, so the size is exactly 3 + 999 * 380 whatever
    // bytes the records hold.
    const std::string data = textModeLoad(fileBytes(path("many.sav")));
    EXPECT_EQ(data.size(), 3u + 999u * 380u);
    // Three digits fill the field, leaving no room for a NUL after them.
    EXPECT_EQ(data.substr(0, 3), "999");
    ASSERT_EQ(view.chat.size(), 1u);
    EXPECT_EQ(view.chat[0].colour, 255u);
    EXPECT_NE(view.chat[0].text.find(k("나머지 2개")), std::string::npos);

    panel.loadShotsFrom(path("many.sav"));
    EXPECT_EQ(recorder.shotRecorderCount(), 999);
}

TEST_F(ReplayTest, AFileThatCannotBeMadeOrOpenedSaysSo)
{
    fill(3);
    panel.saveShotsTo(path("no-such-folder/x.sav"));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, k("파일 생성 실패"));
    EXPECT_EQ(recorder.shotRecorderCount(), 3) << "the list is unchanged on save";

    boxes.clear();
    // The second path is the folder itself: it exists but cannot be opened as a file.
    for (const std::string& file : {path("missing.sav"), folder.string()}) {
        // A record is put in before each attempt, so the count of 0 shows that a failed load
        // empties the list.
        recorder.shotRecorderAppend(numbered(1));
        panel.loadShotsFrom(file);
        EXPECT_EQ(recorder.shotRecorderCount(), 0) << file << ": the list is empty on load";
    }
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, k("파일 열기 실패"));
    EXPECT_EQ(boxes.boxes()[1].text, k("파일 열기 실패"));
}

// The client's game type and the message expected when a file holds a record of another type.
struct OtherTypeCase {
    int32_t gameType;
    const char* text;
};

// Two records of the client's game type, then one of another: the first two
// stay, the box says whose file it is not.
TEST_F(ReplayTest, ARecordOfAnotherGameTypeEndsLoadingWithItsBox)
{
    const OtherTypeCase cases[] = {
        {0, "3구 케롬용 게임 저장파일이 아닙니다."}, {5, "3구 겜블용 게임 저장파일이 아닙니다."},
        {1, "4구 케롬용 게임 저장파일이 아닙니다."}, {4, "프리 포켓볼용 게임 저장파일이 아닙니다."},
        {2, ""},                                       {3, ""},
    };
    for (const OtherTypeCase& c : cases) {
        fields().m_gameType = c.gameType;
        // The third record has the next type, wrapping from 5 to 0. The fourth is of the right
        // type again but must not be loaded, as reading ends at the first refusal and does not
        // skip.
        std::vector<ShotRecord> records = {numbered(0, c.gameType), numbered(1, c.gameType),
                                           numbered(2, (c.gameType + 1) % 6), numbered(3, c.gameType)};
        writeBytes(path("other.sav"), textModeStore(shotSaveData(records)));
        // A fixed clock, so that the box's shownAt can be checked exactly.
        clock.set(60000);
        // Emptied for each row, so a box left by the row before cannot pass the checks.
        view.msgBox = {};
        panel.loadShotsFrom(path("other.sav"));
        EXPECT_EQ(recorder.shotRecorderCount(), 2) << c.gameType;
        const RecordingView::MessageBox& box = view.msgBox;
        EXPECT_TRUE(box.visible) << c.gameType;
        EXPECT_EQ(box.text, k(c.text)) << c.gameType;
        EXPECT_EQ(box.x, 280);
        EXPECT_EQ(box.y, 210);
        EXPECT_EQ(box.width, 265);
        EXPECT_EQ(box.height, 117);
        EXPECT_EQ(box.textX, 50);
        EXPECT_EQ(box.textY, 50);
        EXPECT_EQ(box.lineSpacing, 0);
        EXPECT_EQ(box.picture, "msgbox2.pvk");
        EXPECT_EQ(box.buttons, 0);
        EXPECT_EQ(box.tag, 0);
        EXPECT_EQ(box.style, 0) << "framed";
        EXPECT_EQ(box.timeoutMs, 2000u);
        EXPECT_EQ(box.shownAt, 60000u);
    }
}

TEST_F(ReplayTest, AFileSavedForFourBallStopsAThreeBallClientAtItsFirstRecord)
{
    // The very first record is refused, so nothing is kept, unlike the case above where two
    // records stay.
    std::vector<ShotRecord> records(3, numbered(0, GameFourBall));
    writeBytes(path("four.sav"), textModeStore(shotSaveData(records)));
    panel.loadShotsFrom(path("four.sav"));
    EXPECT_EQ(recorder.shotRecorderCount(), 0);
    EXPECT_EQ(view.msgBox.text, k("3구 케롬용 게임 저장파일이 아닙니다."));
}

TEST_F(ReplayTest, ASpoiltRecordEndsLoadingAsAnotherGameTypeDoes)
{
    std::vector<ShotRecord> records = {numbered(0), numbered(1), numbered(2)};
    // A cue ball must be 0 or 1. The user sees the same box as for another game type; the two
    // causes are not told apart.
    records[1].cueBall = 3;
    writeBytes(path("spoilt.sav"), textModeStore(shotSaveData(records)));
    panel.loadShotsFrom(path("spoilt.sav"));
    EXPECT_EQ(listed(), std::vector<ShotRecord>{records[0]});
    EXPECT_EQ(view.msgBox.text, k("3구 케롬용 게임 저장파일이 아닙니다."));
    EXPECT_EQ(view.msgBox.timeoutMs, 2000u);
}

} // namespace
} // namespace billiards::testing
