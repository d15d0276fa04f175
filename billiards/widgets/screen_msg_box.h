#pragma once
// The painted message box of the billiards view: a frame assembled from
// pieces of one picture around a line of text, with one or two image buttons
// below it (framed style), or one whole picture (whole-picture style). The
// view draws it on every repaint with the mouse and acts on the button it
// reports; it can hide itself after a time-out.
#include "billiards/widgets/image_button_set.h"
#include "platform/canvas/picture_canvas.h"
#include "platform/picture/picture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace billiards {

class CScreenMsgBox {
public:
    enum : int32_t { StyleFramed = 0, StyleWholePicture = 1 };

    CScreenMsgBox() { msgBoxReset(); }
    virtual ~CScreenMsgBox() = default;
    CScreenMsgBox(const CScreenMsgBox&) = delete;
    CScreenMsgBox& operator=(const CScreenMsgBox&) = delete;

    // Starts from a reset: the text as line 0 (when lineCount > 0), the
    // rectangle, text place and spacing, the picture (a missing one says so
    // in a box and the box goes on without it), the buttons from
    // "msgboxbt.pvk", the tag and style, visible as given.
    void msgBoxShow(int32_t x, int32_t y, int32_t w, int32_t h, int32_t lineCount, const std::string& text,
                    int32_t textX, int32_t textY, int32_t lineSpacing, const std::string& pictureFile,
                    int32_t buttonCount, int32_t tag, int32_t style, int32_t visible);
    // -1 not shown (or just timed out), 0 no button clicked, 1 the first, 2 the second.
    int32_t msgBoxDraw(plat::PictureCanvas& dc, int32_t mouseX, int32_t mouseY, int32_t held);
    void msgBoxSetVisible(int32_t flag) { visible_ = flag ? 1 : 0; }
    int32_t msgBoxIsVisible() const { return visible_; }
    void msgBoxSetTimeout(uint32_t timeoutMs, uint32_t startTime);
    // 1 still shown, 0 just timed out (hidden and reset).
    int32_t msgBoxCheckTimeout();
    // Milliseconds until the time-out hides the box (at least 1 while it is
    // shown with one); 0 for a box without a time-out or not shown.
    uint32_t msgBoxTimeLeft() const;
    void msgBoxReset();
    void msgBoxDestroy() { msgBoxReset(); }

    int32_t tag() const { return tag_; }
    int32_t style() const { return style_; }
    const std::vector<std::string>& lines() const { return lines_; }
    // The framed style's text width in pixels: 6 x max(15, longest line).
    int32_t frameTextWidth() const;
    const CImageButtonSet& buttons() const { return buttons_; }

private:
    void drawFramed(plat::PictureCanvas& dc);
    void placeButtons();

    std::vector<std::string> lines_;
    int32_t lineCount_ = 0;
    int32_t measureCount_ = 0;
    int32_t x_ = 0, y_ = 0, w_ = 0, h_ = 0;
    int32_t textX_ = 0, textY_ = 0, lineSpacing_ = 0;
    int32_t visible_ = 0;
    int32_t style_ = StyleWholePicture;
    int32_t buttonCount_ = 0;
    int32_t tag_ = -1;
    uint32_t timeout_ = 0;
    uint32_t shownAt_ = 0;
    plat::Picture picture_;
    CImageButtonSet buttons_;
};

} // namespace billiards
