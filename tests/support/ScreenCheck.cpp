/*
 * Checks that a screen's visible controls fit the window and that its buttons answer presses.
 * controls() walks the node tree for buttons, labels and tiles; expectInside() compares their
 * world boxes with the window or its safe part, while expectButtonsAnswer() and click() send
 * touches through the host. Rectangles are in design coordinates and are worked out from the
 * director's current state, so the frame size, the resolution policy and the scene must be in
 * place first.
 */
#include "ScreenCheck.h"

#include "board/LinkSprite.h"
#include "engine/backend/headless/HeadlessHost.h"
#include "engine/director/Director.h"
#include "engine/platform/TouchDispatcher.h"
#include "engine/ui/LabelProtocol.h"
#include "widgets/BaseButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace tw;

namespace screencheck {

const std::vector<ScreenSize>& screenSizes() {
    // Width over height runs from 0.45 (1440x3200) to 1.78 (1600x900), with the 2:3 design shape
    // first.
    static const std::vector<ScreenSize> sizes = {{640, 960},   {720, 1280},  {1080, 1920}, {1080, 2340},
                                                  {1440, 3200}, {1536, 2048}, {2048, 1536}, {1600, 900}};
    return sizes;
}

std::string sizeName(const ScreenSize& s) {
    std::string name = std::to_string(s.w) + "x" + std::to_string(s.h);
    // Insets of 90 and 40 on 1080x2340 give "1080x2340_safe90_40". Letters, digits and underscores
    // are all that gtest allows in a parameter name.
    if (s.top || s.bottom) name += "_safe" + std::to_string(s.top) + "_" + std::to_string(s.bottom);
    return name;
}

Rect window() {
    Director* d = Director::instance();
    const Size frame = d->getFrameSize();
    // Pixel y grows downwards and design y upwards, so the bottom left corner is at pixel y =
    // frame.height.
    const Point bottomLeft = d->convertToDesign(0, frame.height);
    const Point topRight = d->convertToDesign(frame.width, 0);
    return Rect(bottomLeft.x, bottomLeft.y, topRight.x - bottomLeft.x, topRight.y - bottomLeft.y);
}

Rect safeWindow() {
    const Rect win = window(), safe = Director::instance()->getSafeVisibleRect();
    const float x0 = std::max(win.getMinX(), safe.getMinX()), y0 = std::max(win.getMinY(), safe.getMinY());
    const float x1 = std::min(win.getMaxX(), safe.getMaxX()), y1 = std::min(win.getMaxY(), safe.getMaxY());
    // Without an overlap the differences are negative (x0 100, x1 80), and the size becomes 0
    // instead.
    return Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
}

Rect worldBox(const Node* n) {
    const Size cs = n->getContentSize();
    return n->nodeToWorldTransform().applyToRect(Rect(0, 0, cs.width, cs.height));
}

// `tol` is how far `inner` may stick out on each side: with 0.5 and an outer edge at 0, an inner
// edge at -0.4 passes and one at -0.6 does not.
bool covers(const Rect& outer, const Rect& inner, float tol) {
    return outer.getMinX() <= inner.getMinX() + tol && outer.getMinY() <= inner.getMinY() + tol &&
           outer.getMaxX() >= inner.getMaxX() - tol && outer.getMaxY() >= inner.getMaxY() - tol;
}

std::string describe(const Node* n) {
    std::string what = "node";
    if (auto* b = dynamic_cast<const BaseButton*>(n)) {
        what = "button " + std::to_string(b->getID());
        if (b->getNormalImageName()) what += " (" + b->getNormalImageName()->getValue() + ")";
    } else if (auto* l = dynamic_cast<const LabelProtocol*>(n)) {
        what = "label \"" + l->getString() + "\"";
    } else if (auto* t = dynamic_cast<const LinkSprite*>(n)) {
        what = "tile " + std::to_string(t->getGnp());
    }
    const Rect r = worldBox(n);
    char box[96];
    // snprintf cuts the text at the buffer's size, so huge coordinates shorten the message rather
    // than overrun it.
    std::snprintf(box, sizeof box, " at (%.1f, %.1f) %.1f x %.1f", r.origin.x, r.origin.y, r.size.width,
                  r.size.height);
    return what + box;
}

namespace {
void collect(Node* root, std::vector<Node*>& out) {
    // A hidden node takes its whole subtree out, even children that are marked visible themselves.
    if (!root || !root->isVisible()) return;
    if (dynamic_cast<BaseButton*>(root) || dynamic_cast<LabelProtocol*>(root) ||
        dynamic_cast<LinkSprite*>(root))
        out.push_back(root);
    // Runs for controls too, so a label inside a button is listed, and later checked, on its own.
    for (Node* c : root->getChildren()) collect(c, out);
}
} // namespace

std::vector<Node*> controls(Node* root) {
    std::vector<Node*> out;
    collect(root, out);
    return out;
}

// Narrows controls() to the buttons a touch can reach now: in the running scene, enabled, and
// registered with the touch dispatcher. A button that is merely drawn is left out.
std::vector<BaseButton*> liveButtons(Node* root) {
    TouchDispatcher* touches = Director::instance()->getTouchDispatcher();
    std::vector<BaseButton*> out;
    for (Node* n : controls(root))
        if (auto* b = dynamic_cast<BaseButton*>(n);
            b && b->isRunning() && b->getIsTouch() && b->hasTouchEvent() && touches->isRegistered(b))
            out.push_back(b);
    return out;
}

Point hitCentre(const BaseButton* b) {
    // The tap box is in the parent's coordinates, so the parent's transform applies, and the
    // button must have a parent.
    const Rect hit = b->getParent()->nodeToWorldTransform().applyToRect(b->addBoundingBox());
    return Point(hit.getMidX(), hit.getMidY());
}

void expectInside(Node* root, const std::string& screen) {
    ASSERT_NE(root, nullptr) << screen;
    const Rect win = window(), safe = safeWindow();
    const std::vector<Node*> found = controls(root);
    // Without this an empty screen would pass, as the loop would have nothing to check.
    EXPECT_FALSE(found.empty()) << screen << ": no controls found";
    for (Node* n : found) {
        // An unseen tap area (the title's "tap anywhere") may reach under the insets.
        if (n->getOpacity() == 0)
            EXPECT_TRUE(covers(win, worldBox(n))) << screen << ": " << describe(n) << " leaves the window";
        else
            EXPECT_TRUE(covers(safe, worldBox(n)))
                << screen << ": " << describe(n) << " leaves the safe window";
    }
}

namespace {
// The window pixel a mouse reports over a design point (whole pixels, as SDL gives them).
Point pixelAt(const Point& design) {
    const Point p = Director::instance()->convertToPixels(design);
    return Point(std::floor(p.x), std::floor(p.y));
}
} // namespace

void expectButtonsAnswer(HeadlessHost& host, const std::vector<BaseButton*>& buttons,
                         const std::string& screen) {
    Director* d = Director::instance();
    EXPECT_FALSE(buttons.empty()) << screen << ": no buttons";
    for (BaseButton* b : buttons) {
        const Point pixel = pixelAt(hitCentre(b));
        // The touch goes to the whole pixel's design point, not to the exact centre. At 1.125
        // pixels per unit, x 101 is pixel 113.6, floored to 113, which maps back to 100.4; a very
        // small button can miss for this reason.
        const Point at = d->convertToDesign(pixel.x, pixel.y);
        host.touchBegan(at);
        EXPECT_TRUE(b->isPressed()) << screen << ": " << describe(b) << " does not answer at pixel ("
                                    << pixel.x << ", " << pixel.y << ")";
        // The other buttons are checked while this one is still held, which shows up overlapping
        // tap areas.
        for (BaseButton* other : buttons) {
            if (other == b) continue;
            EXPECT_FALSE(other->isPressed())
                << screen << ": " << describe(other) << " answers a press meant for " << describe(b);
        }
        // Cancelled rather than ended, so the press does not complete as a tap and the next button
        // is tried with no touch still down.
        host.touchCancelled(at);
    }
}

void click(HeadlessHost& host, BaseButton* b) {
    ASSERT_NE(b, nullptr);
    host.tapAtPixel(pixelAt(hitCentre(b)));
    // One more frame, so that work the tap left for the next frame runs before the caller looks.
    host.step();
}

} // namespace screencheck
