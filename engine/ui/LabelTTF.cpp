/*
 * Shows text as one texture made by the installed text rasterizer. The inputs live in request_; a
 * setter that changes one calls render(), which makes a new texture and sets the content size.
 * draw() stretches that texture over the content box and applies the node's colour, so tinting
 * needs no new rendering.
 */
#include "engine/ui/LabelTTF.h"

#include "engine/platform/Backends.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Stage.h"

#include <cmath>

namespace tw {

LabelTTF::LabelTTF() {
    anchor_ = Point(0.5f, 0.5f);
}

LabelTTF* LabelTTF::create() {
    return createWith<LabelTTF>();
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextHAlign::Left, TextVAlign::Top);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlign hAlignment, TextVAlign vAlignment) {
    return createWith<LabelTTF>(&LabelTTF::initWithString, text, fontName, fontSize, dimensions, hAlignment,
                                vAlignment);
}

bool LabelTTF::init() {
    return initWithString("", "", 12.f, Size(), TextHAlign::Left, TextVAlign::Top);
}

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextHAlign hAlignment, TextVAlign vAlignment) {
    if (!Node::init()) return false;
    request_.text = text;
    request_.fontName = fontName;
    // A NaN size fails the comparison too and becomes 12.
    request_.fontSize = fontSize > 0 ? fontSize : 12.f;
    // fmax returns its other operand for a NaN, so negative and NaN lengths both end as 0.
    request_.dimensions = Size(std::fmax(0.f, dimensions.width), std::fmax(0.f, dimensions.height));
    request_.hAlign = hAlignment;
    request_.vAlign = vAlignment;
    render();
    return true;
}

void LabelTTF::setString(const std::string& text) {
    if (text == request_.text) return;
    request_.text = text;
    render();
}

void LabelTTF::setFontSize(float size) {
    // Negated so that NaN is rejected along with 0 and negative sizes.
    if (!(size > 0) || size == request_.fontSize) return;
    request_.fontSize = size;
    render();
}

void LabelTTF::setDimensions(const Size& dimensions) {
    Size d(std::fmax(0.f, dimensions.width), std::fmax(0.f, dimensions.height));
    if (d == request_.dimensions) return;
    request_.dimensions = d;
    render();
}

void LabelTTF::render() {
    // Dropped first, so a rendering that fails or comes out empty does not leave the old text on
    // show.
    texture_ = nullptr;
    Size size = request_.dimensions;
    TextRasterizer* rast = backends().text;
    // Rendered at the window's pixel density so text stays sharp on a scaled view.
    const float density = Stage::instance().view().scaleY();
    // The image size is divided by this value below, so it has to be finite and above 0.
    request_.scale = density > 0 && std::isfinite(density) ? density : 1.f;
    Image img;
    if (rast && rast->render(request_, img) && !img.empty()) {
        // Pixels become points here: at scale 2 an image 200 pixels wide gives a width of 100. An
        // axis with a given dimension keeps it.
        if (size.width <= 0) size.width = static_cast<float>(img.width) / request_.scale;
        if (size.height <= 0) size.height = static_cast<float>(img.height) / request_.scale;
        texture_ = Texture2D::createWithImage(img, true);
    }
    setContentSize(size);
}

void LabelTTF::draw(Renderer& r, const AffineTransform& world) {
    if (!texture_ || contentSize_.width <= 0 || contentSize_.height <= 0) return;
    const float w = contentSize_.width, h = contentSize_.height;
    const Point corners[4] = {world.apply({0, 0}), world.apply({w, 0}), world.apply({0, h}),
                              world.apply({w, h})};
    // Corners run bottom left, bottom right, top left, top right; v is 1 at the bottom because
    // image rows count from the top.
    const float uv[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    r.drawQuad(texture_.get(), corners, uv,
               Color4B{displayedColor_.r, displayedColor_.g, displayedColor_.b, displayedOpacity_});
}

} // namespace tw
