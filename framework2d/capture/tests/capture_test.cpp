// Screen capture: the encoded picture against its board, the header and its
// key, the pool bound, the save dialog's request, failures that leave later
// captures working, and the reader that turns a file back into the picture.
#include "framework2d/capture/capture_file.h"
#include "framework2d/capture/capture_screen.h"
#include "framework2d/core/work_pool.h"
#include "framework2d/net/wire.h"
#include "platform/assetio/asset_writers.h"
#include "platform/dialogs/message_box.h"
#include "platform/encoding/cp949.h"
#include "platform/window/save_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace fw2d {
namespace {

namespace fs = std::filesystem;

// Board and screens are 8 x 4: 32 pixels, 64 bytes at two bytes each. kKey has to equal the
// HeaderKey that SetUp writes, since the header test undoes the scrambling with it.
constexpr int W = 8;
constexpr int H = 4;
constexpr uint8_t kKey = 0x5A;
constexpr const char* kBoard = "Image\\testBoard.img";

// The values are 0 to 6 times 0x0421, so the largest is 0x18C6. 0x7C00, 0x1234 and 0x7FFF - i
// match none of them, so a pixel set to one of these counts as a difference.
std::vector<uint16_t> boardPixels()
{
    std::vector<uint16_t> p(W * H);
    for (int i = 0; i < W * H; ++i)
        p[i] = static_cast<uint16_t>(0x0421 * (i % 7));  // 5-5-5, bit 15 clear
    return p;
}

// A file that cannot be opened gives an empty vector, so a capture that was not written shows up
// as a wrong size.
std::vector<uint8_t> readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test runs in its own temporary folder, made the current one, so the relative board path and
// the settings file belong to that test alone. The two recorders stand in for the message box and
// the save dialog: boxes keeps what would be shown, dialog keeps the requests and answers them
// with the name last given to setAnswer.
struct CaptureTest : ::testing::Test {
    fs::path root;
    fs::path previous;
    WorkPool pool;
    plat::MessageBoxRecorder boxes;
    plat::SaveDialogRecorder dialog;

    void SetUp() override
    {
        // mkdtemp replaces the six X in place, so it needs a writable string, and root can be set
        // only after the call.
        std::string pattern = (fs::temp_directory_path() / "capture-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        root = pattern;
        // Kept so that TearDown can leave the folder before deleting it.
        previous = fs::current_path();
        fs::current_path(root);
        ASSERT_TRUE(assets::writeBytes((root / "Image" / "testBoard.img").string(),
                                       assets::encodeImage(W, H, 1, {boardPixels()})));
        writeSettings("[Capture]\nHeaderKey=0x5A\n");
        poolConstruct(pool);
        ASSERT_TRUE(poolCreate(pool, 4096));
        // The record is shared by the whole program; a busy left at 1 by an earlier test would
        // make the captures here do nothing.
        captureState() = {};
        dialog.setAnswer((root / "shot.zcf").string());
    }
    void TearDown() override
    {
        poolFree(pool);
        // Step out first: remove_all deletes root, which is still the current folder at this
        // point.
        fs::current_path(previous);
        fs::remove_all(root);
    }
    void writeSettings(const std::string& text) { std::ofstream(root / "2d-client.ini") << text; }
    std::vector<uint8_t> shot() { return readAll(root / "shot.zcf"); }
    // The file holds just the pixels that differ, so the picture starts as a copy of the board and
    // the runs are laid over it.
    std::vector<uint16_t> decode(const std::vector<uint8_t>& file)
    {
        std::vector<uint16_t> picture = boardPixels();
        EXPECT_EQ(captureApplyPicture(file.data(), file.size(), picture.data(), W, H), 1);
        return picture;
    }
};

// With no difference a row is only its run count of 0, two bytes: 98 for the header + 2 x 4 rows =
// 106 bytes.
TEST_F(CaptureTest, AScreenEqualToItsBoardGivesTheHeaderAndTwoBytesPerRow)
{
    std::vector<uint16_t> screen = boardPixels();
    captureScreen(&pool, screen.data(), W, H, "tester", kBoard);
    std::vector<uint8_t> file = shot();
    ASSERT_EQ(file.size(), 98u + 2u * H);
    for (size_t i = 98; i < file.size(); ++i)
        EXPECT_EQ(file[i], 0) << i;
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(CaptureTest, OneDifferingPixelIsOneRunInItsRow)
{
    std::vector<uint16_t> screen = boardPixels();
    // Index 21, where the board has 21 % 7 = 0, a zero pixel; 0x7C00 comes out low byte first as
    // 00 7C.
    screen[2 * W + 5] = 0x7C00;
    captureScreen(&pool, screen.data(), W, H, "tester", kBoard);
    std::vector<uint8_t> file = shot();
    // rows 0, 1 empty; row 2: 1 run at column 5, length 1, the pixel; row 3 empty
    std::vector<uint8_t> picture(file.begin() + 98, file.end());
    EXPECT_EQ(picture, (std::vector<uint8_t>{0, 0, 0, 0, 1, 0, 5, 0, 1, 0, 0x00, 0x7C, 0, 0}));
}

TEST_F(CaptureTest, RunsEndAtEqualPixelsAndAtTheRowsEnd)
{
    std::vector<uint16_t> board = boardPixels();
    std::vector<uint16_t> screen = board;
    // Flipping the low five bits makes a pixel differ whatever the board has there. Columns 0 and
    // 1 join into one run, 3 stands alone, and 7 has no equal pixel after it to close it.
    for (int x : {0, 1, 3, 7})
        screen[x] = static_cast<uint16_t>(board[x] ^ 0x1F);
    std::vector<uint8_t> out(256, 0xEE);
    size_t n = captureEncode(screen.data(), board.data(), W, H, out.data(), out.size());
    // Row 0 takes 2 + 8 + 6 + 6 = 22 bytes and the three equal rows 2 each, 28 in all. The runs
    // thus start at offsets 2, 10 and 16, each with column, length, then pixels.
    ASSERT_EQ(n, 2u + (4 + 4) + (4 + 2) + (4 + 2) + 2u * (H - 1));
    EXPECT_EQ(loadU16(out.data()), 3);                     // three runs in row 0
    EXPECT_EQ(loadU16(out.data() + 2), 0);                 // columns 0-1
    EXPECT_EQ(loadU16(out.data() + 4), 2);
    EXPECT_EQ(loadU16(out.data() + 10), 3);                // column 3
    EXPECT_EQ(loadU16(out.data() + 12), 1);
    EXPECT_EQ(loadU16(out.data() + 16), 7);                // column 7, closed by the row's end
    EXPECT_EQ(loadU16(out.data() + 18), 1);
}

// The 98 bytes are three fields: user ID at 0 to 13, board path at 14 to 77, time at 78 to 97. The
// key is XORed over a field except its last two bytes, which are 0 here and so can be compared
// without the key.
TEST_F(CaptureTest, TheHeaderIsScrambledButForEachFieldsLastTwoBytesAndReadsBack)
{
    std::vector<uint16_t> screen = boardPixels();
    std::string id = plat::cp949("가나다라마바사");  // 14 bytes: cut to 12 on a character boundary
    captureScreen(&pool, screen.data(), W, H, id.c_str(), kBoard);
    std::vector<uint8_t> file = shot();
    ASSERT_GE(file.size(), 98u);
    EXPECT_EQ(file[0], uint8_t(id[0]) ^ kKey);
    EXPECT_EQ(file[12], 0);  // field ends: as they are
    EXPECT_EQ(file[13], 0);
    EXPECT_EQ(file[14], uint8_t('I') ^ kKey);
    EXPECT_EQ(file[76], 0);
    EXPECT_EQ(file[77], 0);
    EXPECT_EQ(file[96], 0);
    EXPECT_EQ(file[97], 0);

    CaptureHeader header;
    ASSERT_EQ(captureReadHeader(file.data(), file.size(), kKey, header), 1);
    EXPECT_EQ(std::string(header.userId), id.substr(0, 12));
    EXPECT_STREQ(header.boardPath, kBoard);
    std::string time = header.time;
    // Month, day, hour and minute are padded to two digits, so with a four-digit year the text has
    // 16 characters and the separators stand at fixed places.
    ASSERT_EQ(time.size(), 16u) << time;  // "2024-05-01 09:07"
    EXPECT_EQ(time[4], '-');
    EXPECT_EQ(time[10], ' ');
    EXPECT_EQ(time[13], ':');
}

// Changing each third pixel gives runs of one pixel at columns that shift from row to row: 0, 3,
// 6, then 1, 4, 7, then 2, 5. Encoder and reader have to agree on all of them for the picture to
// come back.
TEST_F(CaptureTest, TheReaderGivesBackThePictureOfTheScreen)
{
    std::vector<uint16_t> screen = boardPixels();
    for (int i = 0; i < W * H; i += 3)
        screen[i] = static_cast<uint16_t>(0x7FFF - i);
    captureScreen(&pool, screen.data(), W, H, "tester", kBoard);
    EXPECT_EQ(decode(shot()), screen);
}

// The title reaches the dialog in CP949, hence the conversion before it is compared with the UTF-8
// literal.
TEST_F(CaptureTest, TheDialogIsAnOrdinarySaveDialogOwnedByTheMainWindow)
{
    std::vector<uint16_t> screen = boardPixels();
    captureScreen(&pool, screen.data(), W, H, "tester", kBoard);
    ASSERT_EQ(dialog.requests().size(), 1u);
    const plat::SaveDialogRequest& r = dialog.requests()[0];
    EXPECT_EQ(plat::cp949ToUtf8(r.title), "화면 캡쳐 파일 저장하기");
    EXPECT_EQ(r.filterName, "Capture Files(*.zcf)");
    EXPECT_EQ(r.pattern, "*.zcf");
    EXPECT_EQ(r.defaultExtension, "zcf");
    EXPECT_TRUE(r.initialName.empty());
    EXPECT_EQ(r.maxPathBytes, 511u);
}

TEST_F(CaptureTest, CapturingTwiceWritesTwoFiles)
{
    std::vector<uint16_t> screen = boardPixels();
    captureScreen(&pool, screen.data(), W, H, "tester", kBoard);
    screen[0] = 0x1234;
    dialog.setAnswer((root / "second.zcf").string());
    captureScreen(&pool, screen.data(), W, H, "tester", kBoard);
    // The first file is read after the second capture: its size is still that of a picture without
    // differences, so the later capture went to its own name.
    EXPECT_EQ(shot().size(), 98u + 2u * H);
    EXPECT_EQ(decode(readAll(root / "second.zcf")), screen);
    EXPECT_EQ(captureState().busy, 0);
}

// The folder in the name does not exist, so the file cannot be opened. The capture must neither
// create the folder nor leave busy set, or the second call would write nothing.
TEST_F(CaptureTest, AFileThatCannotBeCreatedLeavesLaterCapturesWorking)
{
    std::vector<uint16_t> screen = boardPixels();
    dialog.setAnswer((root / "no-such-folder" / "shot.zcf").string());
    captureScreen(&pool, screen.data(), W, H, "tester", kBoard);
    EXPECT_FALSE(fs::exists(root / "no-such-folder"));
    dialog.setAnswer((root / "shot.zcf").string());
    captureScreen(&pool, screen.data(), W, H, "tester", kBoard);
    EXPECT_EQ(shot().size(), 98u + 2u * H);
}

TEST_F(CaptureTest, ACancelledDialogWritesNothingAndTheNextCaptureRuns)
{
    std::vector<uint16_t> screen = boardPixels();
    // An answer of nullopt plays the cancelled dialog. The capture after it succeeds only if the
    // cancelled one has cleared busy.
    dialog.setAnswer(std::nullopt);
    captureScreen(&pool, screen.data(), W, H, "tester", kBoard);
    EXPECT_FALSE(fs::exists(root / "shot.zcf"));
    dialog.setAnswer((root / "shot.zcf").string());
    captureScreen(&pool, screen.data(), W, H, "tester", kBoard);
    EXPECT_TRUE(fs::exists(root / "shot.zcf"));
}

TEST_F(CaptureTest, AMissingBoardShowsTheBoxAndWritesNoFile)
{
    std::vector<uint16_t> screen = boardPixels();
    captureScreen(&pool, screen.data(), W, H, "tester", "Image\\missing.img");
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(plat::cp949ToUtf8(boxes.boxes()[0].caption), "에러");
    EXPECT_EQ(plat::cp949ToUtf8(boxes.boxes()[0].text), "데이터가 잘못 돼서 화면 캡쳐를 할 수 없습니다.");
    // No request at all: the board is checked before a name is asked for, so the user does not
    // choose a file that will not be written.
    EXPECT_TRUE(dialog.requests().empty());
    EXPECT_EQ(captureState().busy, 0);
}

// The picture is read with the board's size: a board of another size than
// the captured picture is bad data, and nothing of the picture is read.
TEST_F(CaptureTest, ABoardOfAnotherSizeThanThePictureIsRefusedLikeBadData)
{
    // One row or column less and one more, each tried alone. The screen vector has exactly the
    // picture's size, so an encoder going by the 8 x 4 board would read past the end of the
    // smaller ones.
    const struct {
        int32_t width, height;
    } pictures[] = {{W, H - 1}, {W - 1, H}, {W, H + 1}, {W + 1, H}};
    for (const auto& p : pictures) {
        SCOPED_TRACE(std::to_string(p.width) + " x " + std::to_string(p.height));
        // Cleared per pass, so the count of 1 below belongs to this picture.
        boxes.clear();
        std::vector<uint16_t> screen(size_t(p.width * p.height), 0x1234);
        captureScreen(&pool, screen.data(), p.width, p.height, "tester", kBoard);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(plat::cp949ToUtf8(boxes.boxes()[0].text), "데이터가 잘못 돼서 화면 캡쳐를 할 수 없습니다.");
        EXPECT_TRUE(dialog.requests().empty());
        EXPECT_FALSE(fs::exists(root / "shot.zcf"));
        EXPECT_EQ(captureState().busy, 0);
    }
}

TEST_F(CaptureTest, AMissingKeySettingIsRefusedLikeBadData)
{
    // Replaces the text from SetUp: the file is there but has no [Capture] section.
    writeSettings("[Network]\nSendScramblerSeed=1\n");
    std::vector<uint16_t> screen = boardPixels();
    captureScreen(&pool, screen.data(), W, H, "tester", kBoard);
    EXPECT_EQ(boxes.boxes().size(), 1u);
    EXPECT_FALSE(fs::exists(root / "shot.zcf"));
}

TEST_F(CaptureTest, APictureTooLargeForThePoolIsRefusedWithoutWritingPastIt)
{
    // Board 64 bytes; every other pixel differing needs 2 + 6 x 4 bytes a row.
    poolFree(pool);
    // Four rows of 26 bytes need 104 after the 64 of the board; a pool of 160 leaves at most 96,
    // so three rows (78) fit and the fourth does not.
    ASSERT_TRUE(poolCreate(pool, 64 + 4 * 26 - 8));
    std::vector<uint16_t> screen = boardPixels();
    for (int i = 0; i < W * H; i += 2)
        screen[i] ^= 0x7FFF;
    captureScreen(&pool, screen.data(), W, H, "tester", kBoard);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(plat::cp949ToUtf8(boxes.boxes()[0].caption), "에러");
    EXPECT_TRUE(dialog.requests().empty());
    EXPECT_FALSE(fs::exists(root / "shot.zcf"));
    EXPECT_EQ(captureState().busy, 0);
}

// A row here is 2 + 4 + 16 = 22 bytes, the picture 88. Each capacity from 0 to 87 must give 0, not
// the length of a part, and leave the eight guard bytes of 0xEE behind it untouched; exactly 88
// must succeed.
TEST(CaptureEncode, NeverWritesPastItsCapacity)
{
    std::vector<uint16_t> board(W * H, 0), screen(W * H, 0x7FFF);
    size_t whole = 2 + 4 + 2 * W;  // one full run per row
    for (size_t capacity = 0; capacity < whole * H; ++capacity) {
        std::vector<uint8_t> out(capacity + 8, 0xEE);
        EXPECT_EQ(captureEncode(screen.data(), board.data(), W, H, out.data(), capacity), 0u) << capacity;
        for (size_t i = capacity; i < out.size(); ++i)
            ASSERT_EQ(out[i], 0xEE) << capacity;
    }
    std::vector<uint8_t> out(whole * H);
    EXPECT_EQ(captureEncode(screen.data(), board.data(), W, H, out.data(), out.size()), whole * H);
}

TEST(CaptureReader, RefusesRunsOutsideTheRowOrTheFile)
{
    std::vector<uint8_t> file(98, 0);
    // Appends low byte first, the order in which the file holds its numbers.
    auto u16 = [&](uint16_t v) {
        file.push_back(uint8_t(v));
        file.push_back(uint8_t(v >> 8));
    };
    u16(1);
    u16(6);
    u16(3);  // 6 + 3 > 8 columns
    u16(1);
    u16(2);
    u16(3);
    std::vector<uint16_t> picture(W * H, 0);
    EXPECT_EQ(captureApplyPicture(file.data(), file.size(), picture.data(), W, H), 0);
    // Back to the bare header, so the next case starts with row 0 again.
    file.resize(98);
    u16(1);
    u16(0);
    u16(4);  // four pixels announced, one present
    u16(9);
    EXPECT_EQ(captureApplyPicture(file.data(), file.size(), picture.data(), W, H), 0);
    file.resize(98);
    u16(0);  // only one row of four
    EXPECT_EQ(captureApplyPicture(file.data(), file.size(), picture.data(), W, H), 0);
}

// Section and key match in either letter case, and blanks around the equals sign are allowed.
// 0x100 is 256, one past the largest byte; abc lacks the 0x that would make it hexadecimal; a
// HeaderKey in another section does not count.
TEST(CaptureKey, IsReadFromItsSection)
{
    EXPECT_EQ(parseCaptureKey("[Capture]\nHeaderKey=0x5A\n"), uint8_t(0x5A));
    EXPECT_EQ(parseCaptureKey("[capture]\nheaderkey = 17\n"), uint8_t(17));
    EXPECT_FALSE(parseCaptureKey("[Capture]\nHeaderKey=0x100\n"));
    EXPECT_FALSE(parseCaptureKey("[Capture]\nHeaderKey=abc\n"));
    EXPECT_FALSE(parseCaptureKey("[Network]\nHeaderKey=1\n"));
}

// Without a valid key in the installed settings captureScreen shows the error box and writes no
// file. A settings file that cannot be opened gives no text and fails here too.
TEST(CaptureKey, TheInstalledSettingsFileHasOne)
{
    std::ifstream in(std::string(SUITE_SOURCE_DIR) + "/settings/2d-client.ini");
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_TRUE(parseCaptureKey(text).has_value());
}

} // namespace
} // namespace fw2d
