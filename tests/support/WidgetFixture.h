#pragma once
// Shared fixture of the widget tests: a headless host, tiny pictures made at run time (as sprite
// frames in the frame cache and as PNG files in the test's writable directory), a target that
// records clicks, a spy counting the click-sound message, and a captured log.

#include "support/HeadlessFixture.h"

#include "widgets/BaseButton.h"

#include "engine/base/Log.h"
#include "engine/platform/Director.h"
#include "engine/platform/MessageCenter.h"
#include "engine/platform/TouchDispatcher.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"

#include <functional>
#include <string>
#include <vector>

/// Records the IDs of the buttons that fired; `onPress` runs inside the callback.
struct ClickTarget {
    std::vector<int> ids;
    std::function<void(BaseButton*)> onPress;
    void pressBtn(BaseButton* b) {
        ids.push_back(b->getID());
        if (onPress) onPress(b);
    }
};

class WidgetTest : public HeadlessTest {
protected:
    using HeadlessTest::HeadlessTest;

    void SetUp() override {
        HeadlessTest::SetUp();
        tw::setLogToStderr(false);
        tw::setLogSink([this](const std::string& l) { log.push_back(l); });
        tw::MessageCenter::instance().setSpy(&WidgetTest::spy, this);
    }
    void TearDown() override {
        tw::MessageCenter::instance().setSpy(nullptr, nullptr);
        tw::setLogSink({});
        tw::setLogToStderr(true);
        HeadlessTest::TearDown();
    }

    /// A w x h picture of one colour.
    static tw::Image solid(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
        tw::Image img;
        img.width = w;
        img.height = h;
        img.rgba.resize(static_cast<std::size_t>(w) * h * 4);
        for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
            img.rgba[i] = r;
            img.rgba[i + 1] = g;
            img.rgba[i + 2] = b;
            img.rgba[i + 3] = 255;
        }
        return img;
    }
    /// Puts a w x h frame of its own texture into the frame cache under `name`.
    tw::SpriteFrame* addFrame(const std::string& name, int w, int h, uint8_t shade = 200) {
        tw::Texture2D* tex = tw::Texture2D::createWithImage(solid(w, h, shade, 50, 50));
        if (!tex) return nullptr;
        tw::SpriteFrame* f = tw::SpriteFrame::create(tex, tw::Rect(0, 0, float(w), float(h)));
        tw::SpriteFrameCache::instance().addSpriteFrame(f, name);
        return f;
    }
    /// Writes a w x h PNG into the writable directory; returns its absolute path ("" on failure).
    std::string writePng(const std::string& name, int w, int h, uint8_t shade = 200) {
        std::string path = writableDir() + name;
        return host().imageCodec()->savePng(solid(w, h, 50, shade, 50), path.c_str()) ? path : std::string();
    }

    /// A button of the given images added to `parent` (the scene when null) at `pos`, calling `target`.
    BaseButton* addButton(BaseButton* b, tw::Point pos, tw::Node* parent = nullptr, int id = 1) {
        if (!b) return nullptr;
        b->setID(id);
        b->setPosition(pos);
        b->setTouchEvent(&target, &ClickTarget::pressBtn);
        (parent ? parent : scene())->addChild(b);
        return b;
    }

    tw::TouchDispatcher* td() { return tw::Director::getInstance()->getTouchDispatcher(); }
    void down(tw::Point p) { host().touchBegan(p); }
    void up(tw::Point p) { host().touchEnded(p); }
    /// Down and up at once (no frame between).
    void click(tw::Point p) { host().tap(p, 0); }

    bool logged(const std::string& part) const {
        for (auto& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    static void spy(void* ctx, const std::string& name, tw::Ref*) {
        if (name == "BASE_BUTTON_SOUND_EFFECT") ++static_cast<WidgetTest*>(ctx)->sounds;
    }

    ClickTarget target;
    int sounds = 0;
    std::vector<std::string> log;
};
