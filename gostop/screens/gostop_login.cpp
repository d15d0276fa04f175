/*
 * Supplies the Go-Stop login screen's settings: the framework's variant with its pages copied, the
 * already-logged-in page given its own text and size, and event results turned off.
 */
#include "gostop/screens/gostop_screens.h"

#include <vector>

namespace gostop {
namespace {

constexpr const char* alreadyInText =
    "이미 로그인한 ID입니다.\r\n\r\n게임중에 접속이 끊기셨으면 게임이 끝날때 까지\r\n컴퓨터가 대신 치게 되므로 잠시 후에 접속 하여 "
    "주세요";

std::vector<fw2d::ScreenPage> loginPages()
{
    const fw2d::LoginVariant& framework = fw2d::frameworkLoginVariant();
    std::vector<fw2d::ScreenPage> pages(framework.pages, framework.pages + framework.pageCount);
    for (fw2d::ScreenPage& p : pages)
        if (p.key == fw2d::LoginPageAlreadyIn) {
            p.columns = 30;
            p.rows = 10;
            p.textUtf8 = alreadyInText;
        }
    return pages;
}

} // namespace

const fw2d::LoginVariant& goStopLoginVariant()
{
    // The variant keeps a bare pointer into this vector, so the pages are built first and must
    // stay alive and unchanged.
    static const std::vector<fw2d::ScreenPage> pages = loginPages();
    static const fw2d::LoginVariant variant = [] {
        fw2d::LoginVariant v = fw2d::frameworkLoginVariant();
        v.pages = pages.data();
        v.pageCount = pages.size();
        v.takesEventResult = false;
        return v;
    }();
    return variant;
}

} // namespace gostop
