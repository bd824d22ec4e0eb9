#include "support/LevelLoopFixture.h"

#include "common/GameSound.h"
#include "data/Localization.h"
#include "menus/FirstLayer.h"
#include "menus/SettingsLayer.h"
#include "widgets/BaseButton.h"

#include "engine/director/Director.h"
#include "engine/platform/SettingsStore.h"
#include "engine/scene/NodeSearch.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <cmath>
#include <vector>

using tw::Point;

namespace {
/// Every direct child button of `layer` with the ID `id`.
std::vector<BaseButton*> buttonsWithId(tw::Node* layer, int id) {
    std::vector<BaseButton*> out;
    for (tw::Node* c : layer->getChildren())
        if (auto* b = dynamic_cast<BaseButton*>(c); b && b->getID() == id) out.push_back(b);
    return out;
}
BaseButton* buttonWithId(tw::Node* layer, int id) {
    auto all = buttonsWithId(layer, id);
    return all.size() == 1 ? all.front() : nullptr;
}
} // namespace

class FirstLayerTest : public LevelLoopTest {
protected:
    /// A title screen on the stage, with "EFFECT" stored as `effect` beforehand.
    FirstLayer* open(bool effect = true) {
        tw::SettingsStore::instance().setBoolForKey("EFFECT", effect);
        tw::SettingsStore::instance().flush();
        title = FirstLayer::create();
        if (!title) return nullptr;
        addToScene(title);
        step();
        return title;
    }
    /// The stored switch as a fresh process reads it.
    bool storedEffect() {
        tw::SettingsStore::instance().reload();
        return tw::SettingsStore::instance().getBoolForKey("EFFECT", false);
    }
    void tapButton(int id) {
        BaseButton* b = buttonWithId(title, id);
        ASSERT_NE(b, nullptr) << id;
        tap(worldCentre(b));
        step();
    }

    tw::RefPtr<FirstLayer> title;
};

// Every picture is where the screen puts it, on the screen, and nothing failed to load.
TEST_F(FirstLayerTest, LaysOutItsPicturesAndButtons) {
    ASSERT_NE(open(), nullptr);
    EXPECT_TRUE(errorLines().empty()) << errorLines().front();

    tw::Sprite* bg = spriteWithImage(title, "start_bg.jpg");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getAnchorPoint(), Point(0.5f, 0.f));
    EXPECT_EQ(bg->getPosition(), Point(320, 0));
    // The 720-wide picture already covers the 640-wide screen: it keeps scale 1.
    EXPECT_FLOAT_EQ(bg->getScaleX(), 1.f);
    EXPECT_FLOAT_EQ(bg->getScaleY(), 1.f);

    tw::Sprite* tapPic = spriteWithImage(title, "taptostartEN.png");
    ASSERT_NE(tapPic, nullptr);
    EXPECT_EQ(tapPic->getPosition(), Point(320, 120));
    tw::Sprite* logo = spriteWithImage(title, "tarnwickLogoEN.png");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getAnchorPoint(), Point(0.5f, 1.f));
    EXPECT_EQ(logo->getPosition(), Point(320, 910));
    EXPECT_TRUE(onScreen(worldBox(logo)));
    tw::Sprite* hint = spriteWithImage(title, "lianxiEN.png");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getAnchorPoint(), Point(1.f, 0.f));
    // One frame into its wave.
    EXPECT_NEAR(hint->getPositionX(), 560.f, 2.f);
    EXPECT_EQ(hint->getPositionY(), 550.f);

    // The start area: invisible, the whole height, from 120 to 520.
    BaseButton* start = buttonWithId(title, FirstLayer::kStartBtn);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->getOpacity(), 0);
    const tw::Rect area = worldBox(start);
    EXPECT_NEAR(area.origin.x, 120, 0.01);
    EXPECT_NEAR(area.origin.y, 0, 0.01);
    EXPECT_NEAR(area.size.width, 400, 0.01);
    EXPECT_NEAR(area.size.height, 960, 0.01);

    // The side column: lower right corners at (630, 120 + 140 k), outside the start area.
    const struct {
        int id;
        const char* image;
        float y;
    } side[] = {{FirstLayer::kSoundBtn, "sound_0.png", 120},
                {FirstLayer::kLikeBtn, "platform_android/like_0.png", 260},
                {FirstLayer::kShareBtn, "platform_android/share_0.png", 400},
                {FirstLayer::kServiceBtn, "platform_android/service_0.png", 540}};
    for (const auto& s : side) {
        BaseButton* b = buttonWithId(title, s.id);
        ASSERT_NE(b, nullptr) << s.id;
        EXPECT_EQ(spriteWithImage(b, s.image), b) << s.image;
        EXPECT_EQ(b->getAnchorPoint(), Point(1.f, 0.f));
        EXPECT_EQ(b->getPosition(), Point(630, s.y)) << s.id;
        EXPECT_EQ(b->getTouchPriority(), 0);
        const tw::Rect box = worldBox(b);
        EXPECT_TRUE(onScreen(box)) << s.id;
        EXPECT_GE(box.origin.x, area.origin.x + area.size.width) << s.id;
    }
    EXPECT_EQ(title->getSoundButton(), buttonWithId(title, FirstLayer::kSoundBtn));
    EXPECT_FALSE(screenshot().empty());
}

// "Tap to start" pulses between 1.0 and 1.15 forever (more would reach the sound button beside
// it); the contact pointer waves ten times (10 s)
// between x 560 and 510, then hides.
TEST_F(FirstLayerTest, AnimatesTheTapPictureAndTheContactPointer) {
    ASSERT_NE(open(), nullptr);
    tw::Sprite* tapPic = spriteWithImage(title, "taptostartEN.png");
    tw::Sprite* hint = spriteWithImage(title, "lianxiEN.png");
    ASSERT_NE(tapPic, nullptr);
    ASSERT_NE(hint, nullptr);
    stepSeconds(0.5 - 1.0 / 60);
    EXPECT_NEAR(tapPic->getScale(), 1.15f, 0.02f);
    EXPECT_NEAR(hint->getPositionX(), 510.f, 2.f);
    stepSeconds(0.5);
    EXPECT_NEAR(tapPic->getScale(), 1.0f, 0.02f);
    EXPECT_NEAR(hint->getPositionX(), 560.f, 2.f);
    stepSeconds(8.9);
    EXPECT_TRUE(hint->isVisible());
    stepSeconds(0.3);
    EXPECT_FALSE(hint->isVisible());
    EXPECT_NEAR(hint->getPositionX(), 560.f, 0.01f);
    EXPECT_EQ(hint->getPositionY(), 550.f);
    // Twenty seconds in, the pulse still runs.
    stepSeconds(10.25);
    EXPECT_GT(tapPic->getScale(), 1.05f);
}

// A tap in the left or right margin, or on a side button, does not start; a tap anywhere in the
// middle, from the bottom to the top, does.
TEST_F(FirstLayerTest, OnlyTheMiddleStartsTheGame) {
    const struct {
        Point at;
        bool starts;
    } cases[] =
        {
            {{60, 480}, false},  {{119, 300}, false}, {{121, 300}, true},
            {{320, 480}, true},  {{130, 2}, true},    {{519, 958}, true},
            {{521, 480}, false}, {{600, 800}, false}, {{582, 168}, false}, // on the sound button
            {{582, 588}, false},                                           // on the service button
        };
    for (const auto& c : cases) {
        spy.clear();
        title = nullptr;
        ASSERT_NE(open(), nullptr);
        tap(c.at);
        step();
        EXPECT_EQ(spy.count(msg::FirstLayer), c.starts ? 1 : 0) << c.at.x << "," << c.at.y;
        EXPECT_EQ(title->getParent() == nullptr, c.starts) << c.at.x << "," << c.at.y;
        if (title->getParent()) title->removeFromParent();
    }
}

// The start posts "FirstLayerMsg" without payload exactly once, then the layer leaves the scene
// (its buttons stop taking touches), which is what the scene waits for.
TEST_F(FirstLayerTest, StartPostsOnceAndLeaves) {
    ASSERT_NE(open(), nullptr);
    bool parentedWhilePosting = false;
    spy.onPost = [&](const MessageSpy::Message& p) {
        if (p.name == msg::FirstLayer) parentedWhilePosting = title->getParent() != nullptr;
    };
    tap(Point(320, 480));
    step();
    ASSERT_EQ(spy.count(msg::FirstLayer), 1);
    EXPECT_EQ(spy.of(msg::FirstLayer)[0].payload, nullptr);
    EXPECT_TRUE(parentedWhilePosting);
    EXPECT_EQ(title->getParent(), nullptr);
    EXPECT_FALSE(title->isRunning());
    EXPECT_EQ(spy.count(msg::BaseButtonSoundEffect), 1);

    tap(Point(320, 480));
    tap(worldCentre(buttonWithId(title, FirstLayer::kLikeBtn)));
    step();
    EXPECT_EQ(spy.count(msg::FirstLayer), 1);
    EXPECT_TRUE(hostCalls.calls().empty());
}

// Each switch flips "EFFECT", sets both volumes, writes the settings file at once and puts up a
// fresh button with the matching picture; twice returns to the start.
TEST_F(FirstLayerTest, SoundSwitchFlipsTheSettingAndBothVolumes) {
    ASSERT_NE(open(true), nullptr);
    GameSound::setEffectVolume(1.f);
    GameSound::setBgSoundVolume(1.f);
    GameSound::playBgSound("sound/back8.mp3");
    EXPECT_EQ(spriteWithImage(title->getSoundButton(), "sound_0.png"), title->getSoundButton());

    const struct {
        bool on;
        float volume;
        const char* image;
    } rounds[] = {{false, 0.f, "sound_1.png"}, {true, 1.f, "sound_0.png"}, {false, 0.f, "sound_1.png"}};
    for (const auto& r : rounds) {
        tapButton(FirstLayer::kSoundBtn);
        EXPECT_FLOAT_EQ(host().audio()->effectsVolume(), r.volume);
        EXPECT_FLOAT_EQ(host().audio()->musicVolume(), r.volume);
        EXPECT_EQ(storedEffect(), r.on);
        ASSERT_EQ(buttonsWithId(title, FirstLayer::kSoundBtn).size(), 1u);
        BaseButton* b = title->getSoundButton();
        ASSERT_EQ(b, buttonWithId(title, FirstLayer::kSoundBtn));
        EXPECT_EQ(spriteWithImage(b, r.image), b) << r.image;
        EXPECT_EQ(b->getAnchorPoint(), Point(1.f, 0.f));
        EXPECT_EQ(b->getPosition(), Point(630, 120));
        EXPECT_TRUE(b->hasTouchEvent());
    }
    // The music keeps playing through the switches: only its volume changes.
    EXPECT_EQ(host().audio()->currentMusic(), "sound/back8.mp3");
    EXPECT_EQ(spy.count(msg::FirstLayer), 0);
    EXPECT_EQ(title->getParent(), static_cast<tw::Node*>(scene()));
}

// Started with the sound off, the button shows the off picture and the first switch turns it on.
TEST_F(FirstLayerTest, SoundOffAtStartShowsTheOffPicture) {
    ASSERT_NE(open(false), nullptr);
    EXPECT_EQ(spriteWithImage(title->getSoundButton(), "sound_1.png"), title->getSoundButton());
    tapButton(FirstLayer::kSoundBtn);
    EXPECT_TRUE(storedEffect());
    EXPECT_FLOAT_EQ(host().audio()->effectsVolume(), 1.f);
    EXPECT_FLOAT_EQ(host().audio()->musicVolume(), 1.f);
    EXPECT_EQ(spriteWithImage(title->getSoundButton(), "sound_0.png"), title->getSoundButton());
}

// The settings panel sets music and effects apart (and the sound button follows them), and a new
// language lays the title out anew in it; the choices are in the settings as a fresh process reads them.
TEST_F(FirstLayerTest, SettingsPanelSwitchesMusicAndEffectsApartAndChangesTheLanguage) {
    ASSERT_NE(open(true), nullptr);
    auto panel = [this] { return tw::findNode<SettingsLayer>(scene()); };
    auto pressIn = [this](SettingsLayer* root, int id) {
        ASSERT_NE(root, nullptr);
        BaseButton* b = root->getButton(id);
        ASSERT_NE(b, nullptr) << id;
        tap(worldCentre(b));
        step();
    };
    tapButton(FirstLayer::kSettingsBtn);
    ASSERT_NE(panel(), nullptr);

    const struct {
        int button;
        bool music, effects;
    } presses[] = {{SettingsLayer::kMusicBtn, false, true},
                   {SettingsLayer::kEffectsBtn, false, false},
                   {SettingsLayer::kMusicBtn, true, false}};
    for (const auto& p : presses) {
        pressIn(panel(), p.button);
        EXPECT_FLOAT_EQ(host().audio()->musicVolume(), p.music ? 1.f : 0.f);
        EXPECT_FLOAT_EQ(host().audio()->effectsVolume(), p.effects ? 1.f : 0.f);
        tw::SettingsStore::instance().reload();
        EXPECT_EQ(tw::SettingsStore::instance().getBoolForKey("BGM", !p.music), p.music);
        EXPECT_EQ(tw::SettingsStore::instance().getBoolForKey("EFFECT", !p.effects), p.effects);
        EXPECT_NE(spriteWithImage(panel(), p.music ? "set_onEN.png" : "set_offEN.png"), nullptr);
    }

    // Chinese, then OK: the panel goes and a fresh title in Chinese takes the old one's place.
    pressIn(panel(), SettingsLayer::kChineseBtn);
    pressIn(panel(), SettingsLayer::kOkBtn);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_EQ(title->getParent(), nullptr);
    FirstLayer* fresh = tw::findNode<FirstLayer>(scene());
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(spriteWithImage(fresh, "taptostartCH.png"), nullptr);
    EXPECT_EQ(Localization::getType(), 1) << "the device says English";
    tw::SettingsStore::instance().reload();
    EXPECT_EQ(tw::SettingsStore::instance().getStringForKey(Localization::kLanguageKey), "zh");
    // Music on alone: the sound button shows on.
    EXPECT_EQ(spriteWithImage(fresh->getSoundButton(), "sound_0.png"), fresh->getSoundButton());

    // Back to the device's language.
    title = fresh;
    tapButton(FirstLayer::kSettingsBtn);
    pressIn(panel(), SettingsLayer::kDeviceBtn);
    pressIn(panel(), SettingsLayer::kOkBtn);
    EXPECT_EQ(Localization::getType(), 0);
    EXPECT_NE(spriteWithImage(tw::findNode<FirstLayer>(scene()), "taptostartEN.png"), nullptr);
}

// The like, share and service buttons each make their one host call and start nothing.
TEST_F(FirstLayerTest, HostButtonsCallTheHost) {
    const struct {
        int id;
        const char* method;
    } cases[] = {{FirstLayer::kLikeBtn, "GoogleLike"},
                 {FirstLayer::kShareBtn, "GoogleShare"},
                 {FirstLayer::kServiceBtn, "umengOnlineService"}};
    ASSERT_NE(open(), nullptr);
    for (const auto& c : cases) {
        hostCalls.clear();
        tapButton(c.id);
        EXPECT_EQ(hostCalls.callTexts(), std::vector<std::string>({c.method}));
    }
    EXPECT_EQ(spy.count(msg::FirstLayer), 0);
    EXPECT_EQ(spy.count(msg::BaseButtonSoundEffect), 3);
}

/// A title screen on a surface of another shape (taller than 2:3, the visible height exceeds 960).
class FirstLayerShapeTest : public WidgetTest, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    FirstLayerShapeTest() : WidgetTest(GetParam().first, GetParam().second) {}
    void SetUp() override {
        WidgetTest::SetUp();
        Data::installDescrambler();
    }
};

// The background keeps scale 1 unless the screen is taller than it, sits at the bottom centre, and
// mirrored copies beside it fill a wide screen: together they cover the screen. One sun shows.
TEST_P(FirstLayerShapeTest, BackgroundCoversWithoutShrinking) {
    tw::RefPtr<FirstLayer> title(FirstLayer::create());
    ASSERT_NE(title.get(), nullptr);
    addToScene(title.get());
    step();
    const tw::Size vs = tw::Director::instance()->getVisibleSize();
    const Point vo = tw::Director::instance()->getVisibleOrigin();
    tw::Texture2D* tex = tw::TextureCache::instance().textureForKey("start_bg.jpg");
    ASSERT_NE(tex, nullptr);
    std::vector<tw::Sprite*> parts;
    for (tw::Node* c : title->getChildren())
        if (auto* s = dynamic_cast<tw::Sprite*>(c); s && s->getTexture() == tex) parts.push_back(s);
    ASSERT_FALSE(parts.empty());
    tw::Sprite* bg = parts[0];
    const tw::Size pic = bg->getContentSize();
    const float expected = std::max(1.f, vs.height / pic.height);
    float left = vo.x + vs.width, right = vo.x;
    for (tw::Sprite* p : parts) {
        EXPECT_FLOAT_EQ(p->getScaleX(), expected);
        EXPECT_FLOAT_EQ(p->getScaleY(), expected);
        EXPECT_FLOAT_EQ(p->getBoundingBox().getMinY(), vo.y);
        EXPECT_GE(p->getBoundingBox().size.height, vs.height - 0.01f);
        left = std::min(left, p->getBoundingBox().getMinX());
        right = std::max(right, p->getBoundingBox().getMaxX());
    }
    EXPECT_FLOAT_EQ(bg->getBoundingBox().getMidX(), vo.x + vs.width / 2);
    EXPECT_LE(left, vo.x + 0.01f);
    EXPECT_GE(right, vo.x + vs.width - 0.01f);
    tw::Texture2D* sun = tw::TextureCache::instance().textureForKey("title_sun.png");
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(std::count_if(title->getChildren().begin(), title->getChildren().end(),
                            [sun](tw::Node* n) {
                                auto* s = dynamic_cast<tw::Sprite*>(n);
                                return s && s->getTexture() == sun;
                            }),
              1);

    BaseButton* start = buttonWithId(title.get(), FirstLayer::kStartBtn);
    ASSERT_NE(start, nullptr);
    const tw::Rect area = start->getBoundingBox();
    EXPECT_NEAR(area.origin.x, vo.x + 120, 0.01);
    EXPECT_NEAR(area.size.width, vs.width - 240, 0.01);
    BaseButton* sound = buttonWithId(title.get(), FirstLayer::kSoundBtn);
    ASSERT_NE(sound, nullptr);
    EXPECT_FLOAT_EQ(sound->getPositionX(), vo.x + vs.width - 10);
    EXPECT_FALSE(
        screenshot(std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second)).empty());
}

INSTANTIATE_TEST_SUITE_P(Shapes, FirstLayerShapeTest,
                         ::testing::Values(std::pair{640, 960}, std::pair{540, 960}, std::pair{1440, 1440},
                                           std::pair{1200, 960}));
