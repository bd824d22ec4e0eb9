/*
 * Hands missing, damaged and hostile pictures and sheets to Sprite and SpriteFrameCache and
 * expects a null or false result plus a log line for each. The fixture diverts the engine's log
 * into `lines`, and the test files are written to the writable folder while the case table is
 * being built. One loop then loads them all, and the checks after it make sure that no failed
 * sheet left frames behind.
 */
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
        // The sink holds `this`, so TearDown has to remove it before the fixture is destroyed.
        setLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    void TearDown() override {
        setLogSink({});
        HeadlessTest::TearDown();
    }
    // Binary mode keeps the newlines in the PNG signature as they are. The stream is a temporary
    // that closes at the end of its statement, so the file is complete on return. Bytes that
    // include zeros must arrive as a string built with an explicit length.
    std::string write(const std::string& name, const std::string& bytes) {
        std::string path = writableDir() + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::vector<std::string> lines;
    // A 4x4 PNG in pieces: signature and header, then picture data and end.
    const std::string kPngHead{"\x89PNG\r\n\x1a\n\x00\x00\x00\x0d"
                               "IHDR\x00\x00\x00\x04\x00\x00\x00\x04\x08\x02\x00\x00\x00\x26\x93\x09\x29",
                               33};
    // The length is given because the literal begins with a zero byte and would otherwise make an
    // empty string. Literals are split after some escapes because a hex escape takes in every hex
    // digit that follows: `\x06` joined to `bKGD` would read the `b` as part of the number.
    const std::string kPngBody{
        "\x00\x00\x00\x10"
        "IDAT\x78\x9c\x63\xf8\xcf\xc0\x00\x47\x0c\xc4\x71\x00\xae\x93\x0f\xf1\xd0\x5f\x23"
        "\x9e\x00\x00\x00\x00"
        "IEND\xae\x42\x60\x82",
        40};
    // A background chunk that claims 0x09000006 bytes: the decoder used to read on for ever.
    const std::string kHugeBkgd{"\x09\x00\x00\x06"
                                "bKGD\x00\x01\x00\x02\x00\x03\x5e\xae\x17\x1b",
                                18};
};

TEST_F(BadResourcesTest, PicturesAndSheetsThatCannotBeUsed) {
    // `sheet` selects the loader. The raw zero byte case uses the comma operator to write zero.png
    // first and keep only the plist's path, so a missing picture is not the reason it fails. The
    // last case has no zero byte in the file itself; its character references would only become
    // one when parsed.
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
        {"PNG whose bKGD chunk runs past the end", write("bkgd.png", kPngHead + kHugeBkgd + kPngBody), false},
        // The plist library aborts on a text or key with a zero byte inside.
        {"sheet with a zero byte in a text",
         (write("zero.png", kPngHead + kPngBody),
          write("zero.plist",
                std::string("<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key>"
                            "<dict><key>a.png</key><dict><key>frame</key><string>{{0,0},") +
                    '\0' + "{4,4}}</string></dict></dict></dict></plist>")),
         true},
        {"sheet with a zero reference in a key",
         write("zeroref.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
                                "<key>a&#x00;.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string>"
                                "</dict></dict><key>metadata</key><dict><key>textureFileName</key>"
                                "<string>t&#0;.png</string></dict></dict></plist>"),
         true},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that the log check below cannot pass on a line from an earlier
        // one.
        lines.clear();
        if (c.sheet) {
            EXPECT_FALSE(SpriteFrameCache::instance().addSpriteFramesWithFile(c.path)) << c.what;
        } else {
            EXPECT_EQ(Sprite::create(c.path), nullptr) << c.what;
        }
        EXPECT_FALSE(lines.empty()) << c.what;
    }
    EXPECT_EQ(SpriteFrameCache::instance().count(), 0u);
    // Both orphan.plist and zero.plist name this frame, so finding it would mean a rejected sheet
    // was partly registered.
    EXPECT_EQ(Sprite::createWithSpriteFrameName("a.png"), nullptr);
}
