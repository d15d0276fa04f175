/*
 * Paints backgrounds into an in-memory image and computes title draws, then compares pixels,
 * positions, fonts and colours with fixed expectations. Each test writes its setup text through
 * the fixture first, because the look is read back from state.setupPath. The outcome of the latest
 * paint stays in a fixture field, so it has to be checked before the next paint overwrites it.
 */
#include "setup/app/painting.h"

#include "setup/config/tests/setup_file_fixture.h"

#include "setup/app/tests/qt_application.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

namespace setup {
namespace {

class SetupPainting : public test::SetupFileFixture {
protected:
    void SetUp() override
    {
        // Fonts and QFontMetrics need a live application object, so it is made before anything
        // else; later tests get the same one.
        test::application();
        SetupFileFixture::SetUp();
    }
    QImage paint(QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        // No setup text here produces this colour, so a pixel that still has it was not painted.
        image.fill(QColor(1, 2, 3));
        QPainter painter(&image);
        painted = paintBackground(painter, image.rect(), readWindowLook(state.setupPath));
        return image;
    }
    static QColor at(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

    bool painted = false;
};

TEST_F(SetupPainting, BandsFallByFourPerTenPixelsAndSolidLinesFill)
{
    writeSetup("[Color]\nCount=2\nDefault Color=2\n1=1,0,010020030\n2=0,2,\n");
    QImage bands = paint(QSize(40, 120));
    ASSERT_TRUE(painted);
    struct Row { int y; int green; };
    // Band i covers rows 10i to 10i + 9: row 19 is still in band 1 (255 - 4 = 251), row 115 is in
    // band 11 (255 - 44 = 211).
    for (const Row& r : {Row{0, 255}, Row{9, 255}, Row{10, 251}, Row{19, 251}, Row{115, 211}})
        EXPECT_EQ(at(bands, 20, r.y), QColor(0, r.green, 0)) << r.y;

    writeSetup("[Color]\nDefault Color=1\n1=1,0,010020030\n");
    QImage solid = paint(QSize(40, 30));
    EXPECT_EQ(at(solid, 0, 0), QColor(10, 20, 30));
    EXPECT_EQ(at(solid, 39, 29), QColor(10, 20, 30));

    writeSetup("[Color]\nDefault Color=3\n1=1,0,010020030\n");  // no line 3
    QImage none = paint(QSize(4, 4));
    EXPECT_FALSE(painted) << "the window then fills black";
    EXPECT_EQ(at(none, 0, 0), QColor(1, 2, 3));
}

TEST_F(SetupPainting, TheDefaultBannerSitsAFifteenthIntoTheScreen)
{
    writeSetup("[Main]\nName=포커\nVersion=1.0\n");
    readInstallSettings(state);
    auto draws = titleDraws(state, readWindowLook(state.setupPath), QSize(1024, 768));
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].text, QString::fromUtf8("포커 1.0 설치"));
    // Whole pixels only: 1024 / 15 gives 68 and 768 / 15 gives 51.
    EXPECT_EQ(draws[0].at, QPoint(68, 51));
    EXPECT_EQ(draws[0].shadowAt, QPoint(71, 53));
    EXPECT_EQ(draws[0].colour, QColor(Qt::white));
    EXPECT_EQ(draws[0].font.pixelSize(), 38);
    EXPECT_TRUE(draws[0].font.italic());
}

TEST_F(SetupPainting, TitleLinesStackByTheirTextHeight)
{
    writeSetup("[Title]\nCount=4\n"
               "1=굴림,40,255000000,1,첫 줄, 쉼표도\n"
               "2=,20,255255255,1,no face: passed over\n"
               "3=Sans,20,000255000,0,둘째 줄\n"
               "4=Sans,20,000000255\n");
    auto draws = titleDraws(state, readWindowLook(state.setupPath), QSize(1024, 768));
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].text, QString::fromUtf8("첫 줄, 쉼표도"));
    EXPECT_EQ(draws[0].at, QPoint(20, 20));
    EXPECT_EQ(draws[0].shadowAt, QPoint(23, 23));
    EXPECT_EQ(draws[0].colour, QColor(255, 0, 0));
    EXPECT_EQ(draws[0].font.family(), "NanumGothicCoding");
    EXPECT_EQ(draws[1].at, QPoint(20, 20 + QFontMetrics(draws[0].font).height()));
    EXPECT_FALSE(draws[1].shadow);
    EXPECT_EQ(draws[2].text, " ") << "an empty text draws one blank";
    EXPECT_EQ(draws[2].at.y(), draws[1].at.y() + QFontMetrics(draws[1].font).height());
}

} // namespace
} // namespace setup
