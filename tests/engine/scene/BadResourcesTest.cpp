#include "support/HeadlessFixture.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

#include <fstream>

using namespace tw;

// Missing or damaged pictures and sheets give a log line and nothing else: no sprite, no frames, no crash.
class BadResourcesTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        setLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    void TearDown() override {
        setLogSink({});
        HeadlessTest::TearDown();
    }
    std::string write(const std::string& name, const std::string& bytes) {
        std::string path = writableDir() + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::vector<std::string> lines;
};

TEST_F(BadResourcesTest, PicturesAndSheetsThatCannotBeUsed) {
    struct Case {
        const char* what;
        std::string path;
        bool sheet;
    } cases[] = {
        {"missing picture", writableDir() + "nothing.png", false},
        {"corrupt picture", write("bad.png", "\x89PNG\r\n\x1a\nnot really"), false},
        {"missing sheet", writableDir() + "nothing.plist", true},
        {"sheet that does not parse", write("bad.plist", "<plist><dict><key>frames"), true},
        {"sheet whose picture is missing",
         write("orphan.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
                               "<key>a.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string></dict>"
                               "</dict></dict></plist>"),
         true},
    };
    for (const Case& c : cases) {
        lines.clear();
        if (c.sheet) {
            EXPECT_FALSE(SpriteFrameCache::instance().addSpriteFramesWithFile(c.path)) << c.what;
        } else {
            EXPECT_EQ(Sprite::create(c.path), nullptr) << c.what;
        }
        EXPECT_FALSE(lines.empty()) << c.what;
    }
    EXPECT_EQ(SpriteFrameCache::instance().count(), 0u);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("a.png"), nullptr);
}
