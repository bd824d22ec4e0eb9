/*
 * Runs widget tests on a headless host with each log line collected in a vector, and builds tiny
 * one-colour pictures and buttons wired to the fixture's click target. SetUp puts the sink in
 * place and TearDown undoes it, while useGameResources leaves a flag that tells TearDown to reset
 * GlobalData. The helpers that touch the scene or the writable directory need the host that SetUp
 * starts.
 */
#include "support/WidgetFixture.h"

#include "data/Data.h"
#include "data/GlobalData.h"

#include "engine/scene/Sprite.h"

void WidgetTest::SetUp() {
    HeadlessTest::SetUp();
    tw::setLogToStderr(false);
    tw::setLogSink([this](const std::string& l) { log.push_back(l); });
    spy.start();
}

void WidgetTest::TearDown() {
    spy.stop();
    HeadlessTest::TearDown();
    if (gameResources_) GlobalData::Clean();
    // The sink captures this fixture, so it must go before the fixture dies; dropping it only now
    // keeps lines logged during the teardown above.
    tw::setLogSink({});
    tw::setLogToStderr(true);
}

void WidgetTest::useGameResources() {
    // Set before the sheets load: a failed ASSERT_TRUE below leaves this function early, and
    // TearDown must still reset GlobalData.
    gameResources_ = true;
    Data::installDescrambler();
    GlobalData::Clean();
    for (const char* sheet : {"action1.plist", "action2.plist", "action3.plist"})
        ASSERT_TRUE(tw::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet)) << sheet;
}

tw::Node* WidgetTest::addBoardBackground() {
    tw::Director* d = tw::Director::instance();
    tw::Sprite* bg = tw::Sprite::create("bg.jpg");
    if (!bg) return nullptr;
    bg->setAnchorPoint(tw::Point(0.5f, 0));
    bg->setPosition(
        tw::Point(d->getVisibleOrigin().x + d->getVisibleSize().width / 2, d->getVisibleOrigin().y));
    // Width and height scale separately, so the picture fills the visible area without keeping its
    // proportions.
    bg->setScaleX(d->getVisibleSize().width / bg->getContentSize().width);
    bg->setScaleY(d->getVisibleSize().height / bg->getContentSize().height);
    scene()->addChild(bg, -1);
    return bg;
}

tw::Image WidgetTest::solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    return tw::Image::filled(w, h, tw::Color4B{r, g, b, 255});
}

tw::SpriteFrame* WidgetTest::addFrame(const std::string& name, int w, int h, uint8_t shade) {
    tw::Texture2D* tex = tw::Texture2D::createWithImage(solid(w, h, shade, 50, 50));
    if (!tex) return nullptr;
    tw::SpriteFrame* f = tw::SpriteFrame::create(tex, tw::Rect(0, 0, float(w), float(h)));
    tw::SpriteFrameCache::instance().addSpriteFrame(f, name);
    return f;
}

std::string WidgetTest::writePng(const std::string& name, int w, int h, uint8_t shade) {
    std::string path = writableDir() + name;
    return host().imageCodec()->savePng(solid(w, h, 50, shade, 50), path.c_str()) ? path : std::string();
}

BaseButton* WidgetTest::addButton(BaseButton* b, tw::Point pos, tw::Node* parent, int id) {
    if (!b) return nullptr;
    b->setID(id);
    b->setPosition(pos);
    b->setTouchEvent(&target, &ClickTarget::pressBtn);
    (parent ? parent : scene())->addChild(b);
    return b;
}

bool WidgetTest::logged(const std::string& part) const {
    for (const std::string& l : log)
        if (l.find(part) != std::string::npos) return true;
    return false;
}
