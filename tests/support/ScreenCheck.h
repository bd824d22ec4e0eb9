#pragma once
// Checks that a screen fits the window it is shown in: its controls (buttons, labels, tiles) lie
// inside the window, full-screen layers cover it, and a press at each button's centre, given in
// window pixels as a mouse gives it, reaches that button and no other.

#include "engine/base/Geometry.h"

#include <string>
#include <vector>

class BaseButton;

namespace tw {
class HeadlessHost;
class Node;
} // namespace tw

namespace screencheck {

/// The screen sizes every screen is checked at: phones, tablets both ways and a wide window. A size
/// may carry the pixels a notch and a home bar cover at the `top` and `bottom`.
struct ScreenSize {
    int w, h;
    int top = 0, bottom = 0;
};
const std::vector<ScreenSize>& screenSizes();
/// "WxH", or "WxH_safeT_B" with insets, for test names.
std::string sizeName(const ScreenSize& s);

/// The window of the director's frame in design points, from its pixel corners.
tw::Rect window();
/// The window less the insets the director was told of: where controls must lie.
tw::Rect safeWindow();
/// A node's content rectangle through its world transform.
tw::Rect worldBox(const tw::Node* n);
/// Whether `outer` holds `inner`, to within `tol` points.
bool covers(const tw::Rect& outer, const tw::Rect& inner, float tol = 0.5f);
/// What a control is and where, for failure messages.
std::string describe(const tw::Node* n);

/// The shown controls under `root`: buttons, labels and tiles in visible subtrees.
std::vector<tw::Node*> controls(tw::Node* root);
/// The buttons under `root` that take touches now.
std::vector<BaseButton*> liveButtons(tw::Node* root);
/// The centre of a button's hit box in world space.
tw::Point hitCentre(const BaseButton* b);

/// Every control under `root` lies inside the window, clear of its insets (and there is one).
void expectInside(tw::Node* root, const std::string& screen);
/// A press at each button's centre in window pixels reaches it and no other; each press is
/// cancelled, so nothing fires.
void expectButtonsAnswer(tw::HeadlessHost& host, const std::vector<BaseButton*>& buttons,
                         const std::string& screen);
/// A full click at the centre of `b` in window pixels (down, one frame, up), then one frame.
void click(tw::HeadlessHost& host, BaseButton* b);

} // namespace screencheck
