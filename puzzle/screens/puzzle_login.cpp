/*
 * Builds the login's variant once: the framework's own with one page removed, two renumbered and
 * the refusals pointed at the new numbers. Page keys and refusal entries have to agree, so a
 * change to one needs the other.
 */
#include "puzzle/screens/puzzle_screens.h"

#include <vector>

namespace puzzle {
namespace {

// The framework's pages without the age page: its version and no-channel
// pages move to 13 and 14.
std::vector<fw2d::ScreenPage> loginPages()
{
    const fw2d::LoginVariant& framework = fw2d::frameworkLoginVariant();
    std::vector<fw2d::ScreenPage> pages;
    for (std::size_t i = 0; i < framework.pageCount; ++i) {
        fw2d::ScreenPage p = framework.pages[i];
        if (p.key == fw2d::LoginPageUnderAge)
            continue;
        if (p.key == fw2d::LoginPageWrongVersion)
            p.key = pzLoginPageWrongVersion;
        else if (p.key == fw2d::LoginPageNoChannel)
            p.key = pzLoginPageNoChannel;
        pages.push_back(p);
    }
    return pages;
}

} // namespace

const fw2d::LoginVariant& puzzleLoginVariant()
{
    static const std::vector<fw2d::ScreenPage> pages = loginPages();
    static const fw2d::LoginVariant variant = [] {
        // Starting from a copy keeps the framework's other settings, but also its old page
        // numbers, which is why the refusals are set again below.
        fw2d::LoginVariant v = fw2d::frameworkLoginVariant();
        // The static vector is never changed after this, so the pointer stays valid.
        v.pages = pages.data();
        v.pageCount = pages.size();
        v.refusalPages[7] = pzLoginPageWrongVersion;
        v.refusalPages[8] = pzLoginPageNoChannel;
        v.refusalPages[9] = fw2d::popupNoPage;
        v.takesEventResult = false;
        return v;
    }();
    return variant;
}

} // namespace puzzle
