/*
 * Checks how the pictures of answered boxes are named and that one is drawn with its caption bar.
 * The names come from the caption alone, or from the caption and the number.
 */
#include "setup/app/box_pictures.h"

#include "platform/encoding/cp949.h"

#include <gtest/gtest.h>

#include "setup/app/tests/qt_application.h"

namespace setup {
namespace {

TEST(SetupBoxPictures, NamedByWhatTheBoxTells)
{
    struct Case { const char* caption; int n; const char* name; };
    // Only the last case shows its number: the second box, being the failure box, is still
    // "setup-failed.png".
    for (const Case& c : {Case{"설치 완료", 1, "setup-complete.png"}, Case{"설치 오류", 2, "setup-failed.png"},
                          Case{"폴더 생성", 3, "setup-box-3.png"}}) {
        plat::MessageBoxRequest box{0, "", plat::cp949(c.caption), plat::MB_OK};
        EXPECT_EQ(boxPictureName(box, c.n), c.name) << c.caption;
    }
}

TEST(SetupBoxPictures, APictureHoldsTheBoxUnderItsCaptionBar)
{
    // Drawing text needs a Qt application.
    test::application();
    plat::MessageBoxRequest box{0, plat::cp949("포커 설치가 성공적으로 수행되었습니다."), plat::cp949("설치 완료"),
                                plat::MB_OK | plat::MB_ICONINFORMATION};
    const QImage picture = boxPicture(box);
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(picture.width(), 100);
    EXPECT_GT(picture.height(), 60);
    EXPECT_EQ(picture.pixelColor(2, 2), QColor(0x30, 0x40, 0x60)) << "the caption bar";
}

} // namespace
} // namespace setup
