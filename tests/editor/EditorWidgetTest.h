#pragma once
// Shared fixture of the editor widget tests: a headless host with the packaged pictures readable,
// tiny frames made at run time, a target that records clicks and a spy that records every post.

#include "support/HeadlessFixture.h"

#include "widgets/BaseButton.h"

#include "data/Data.h"

#include "engine/base/Log.h"
#include "engine/platform/MessageCenter.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"

#include <functional>
#include <string>
#include <vector>

/// Records the IDs of the buttons that fired.
struct EditorClickTarget {
    std::vector<int> ids;
    std::function<void(BaseButton*)> onPress;
    void pressBtn(BaseButton* b) {
        ids.push_back(b->getID());
        if (onPress) onPress(b);
    }
};

/// One message seen by the spy.
struct Posted {
    std::string name;
    tw::Ref* payload;
};

class EditorWidgetTest : public HeadlessTest {
protected:
    explicit EditorWidgetTest(int pixelWidth = 640, int pixelHeight = 960)
        : HeadlessTest(pixelWidth, pixelHeight) {}
    void SetUp() override {
        HeadlessTest::SetUp();
        Data::installDescrambler();
        tw::setLogToStderr(false);
        tw::setLogSink([this](const std::string& l) { log.push_back(l); });
        tw::MessageCenter::instance().setSpy(&EditorWidgetTest::spy, this);
    }
    void TearDown() override {
        tw::MessageCenter::instance().setSpy(nullptr, nullptr);
        tw::setLogSink({});
        tw::setLogToStderr(true);
        HeadlessTest::TearDown();
    }

    /// Puts a w x h frame of one shade into the frame cache under `name`.
    static tw::SpriteFrame* addFrame(const std::string& name, int w, int h, uint8_t shade) {
        tw::Image img;
        img.width = w;
        img.height = h;
        img.rgba.resize(static_cast<std::size_t>(w) * h * 4);
        for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
            img.rgba[i] = shade;
            img.rgba[i + 1] = 80;
            img.rgba[i + 2] = 80;
            img.rgba[i + 3] = 255;
        }
        tw::Texture2D* tex = tw::Texture2D::createWithImage(img);
        if (!tex) return nullptr;
        tw::SpriteFrame* f = tw::SpriteFrame::create(tex, tw::Rect(0, 0, float(w), float(h)));
        tw::SpriteFrameCache::instance().addSpriteFrame(f, name);
        return f;
    }

    /// Posts of `name` seen so far.
    std::vector<tw::Ref*> posts(const std::string& name) const {
        std::vector<tw::Ref*> out;
        for (auto& p : posted)
            if (p.name == name) out.push_back(p.payload);
        return out;
    }
    int count(const std::string& name) const { return static_cast<int>(posts(name).size()); }

    static void spy(void* ctx, const std::string& name, tw::Ref* payload) {
        static_cast<EditorWidgetTest*>(ctx)->posted.push_back({name, payload});
    }

    EditorClickTarget target;
    std::vector<Posted> posted;
    std::vector<std::string> log;
};
