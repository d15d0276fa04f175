/*
 * Exercises the pixel memory and its PNG output: the shape and zeroing of new memory, what a
 * failed allocation or a move leaves behind, and the colours read back from a written file. The
 * tests share no state, since each creates its own surfaces.
 */
#include "platform/surface/surface.h"

#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace plat {
namespace {

TEST(Surface, CreateGivesZeroedRowsOfTheRightShape)
{
    struct Case { int32_t w, h; bool ok; };
    // The last case needs only 16385 x 1 x 2 = 32770 bytes, so it is the side limit that refuses
    // it, not a lack of memory.
    const Case cases[] = {{788, 572, true}, {1, 1, true}, {3, 5, true}, {0, 5, false}, {5, 0, false},
                          {-4, 4, false}, {surfaceMaxSide + 1, 1, false}};
    for (Case c : cases) {
        Surface s;
        EXPECT_EQ(s.create(c.w, c.h), c.ok) << c.w << "x" << c.h;
        EXPECT_EQ(s.valid(), c.ok);
        if (!c.ok) {
            EXPECT_EQ(s.pixels(), nullptr);
            EXPECT_EQ(s.width(), 0);
            continue;
        }
        EXPECT_EQ(s.width(), c.w);
        EXPECT_EQ(s.height(), c.h);
        EXPECT_EQ(s.pitch(), c.w);
        const SurfaceView v = s.view();
        EXPECT_TRUE(v.valid());
        EXPECT_EQ(v.row(c.h - 1), s.pixels() + (c.h - 1) * c.w);
        for (int32_t i = 0; i < c.w * c.h; ++i)
            ASSERT_EQ(s.pixels()[i], 0);
    }
}

TEST(Surface, FailedCreateReleasesWhatWasHeldAndMovesTransferOwnership)
{
    Surface s;
    ASSERT_TRUE(s.create(4, 4));
    EXPECT_FALSE(s.create(0, 4));
    EXPECT_FALSE(s.valid());

    ASSERT_TRUE(s.create(4, 2));
    // Taken before the move, which empties s; finding the same address in t proves that nothing
    // was copied.
    uint16_t* pixels = s.pixels();
    Surface t = std::move(s);
    EXPECT_EQ(t.pixels(), pixels);
    EXPECT_EQ(t.width(), 4);
}

TEST(Surface, PngHoldsTheFiveFiveFivePixels)
{
    Surface s;
    ASSERT_TRUE(s.create(4, 3));
    s.pixels()[0] = 0x7C00;          // red
    s.pixels()[1] = 0x03E0;          // green
    s.pixels()[2] = 0x001F;          // blue
    // Index 2 * 4 + 3 = 11 is x 3, y 2.
    s.pixels()[2 * 4 + 3] = 0x7FFF;  // white, bottom right
    const std::string path =
        (std::filesystem::temp_directory_path() / ("plat_surface_" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(savePng(s.view(), path));
    QImage back(QString::fromStdString(path));
    // Removed before the checks, so a failing one leaves no file behind; the image is already in
    // memory.
    std::filesystem::remove(path);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.width(), 4);
    EXPECT_EQ(back.height(), 3);
    // A full 5-bit channel, 31, widens to exactly 255.
    EXPECT_EQ(back.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(back.pixel(1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(back.pixel(2, 0), qRgb(0, 0, 255));
    EXPECT_EQ(back.pixel(3, 2), qRgb(255, 255, 255));
    EXPECT_EQ(back.pixel(3, 0), qRgb(0, 0, 0));

    EXPECT_FALSE(savePng(SurfaceView{}, path));
    EXPECT_FALSE(savePng(s.view(), "/nonexistent-folder/x.png"));
}

} // namespace
} // namespace plat
