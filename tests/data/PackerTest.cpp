// The packaged form of each resource kind, and packing a whole tree.

#include "DataTestEnv.h"
#include "data/Uncompress.h"

using namespace datatest;
namespace fs = std::filesystem;

// The whole relative path decides, not just the file name: config.json is scrambled at the root
// but copied raw under sub/. Picture extensions match in either letter case, and a leading dot on
// any part of the path, folder or file, skips the entry.
TEST(ResourcePacker, FormFollowsTheLoaderModeOfEachKind) {
    using F = ResourcePacker::Form;
    struct Case {
        const char* path;
        F form;
    } cases[] = {
        {"bg.jpg", F::Scrambled},
        {"fruit_1.png", F::Scrambled},
        {"platform_android/logo.png", F::Scrambled},
        {"front_bg_1.JPG", F::Scrambled},
        {"photo.jpeg", F::Scrambled},
        {"config.json", F::Scrambled},
        {"tools/tools_init.json", F::Scrambled},
        {"game.json", F::Compressed},
        {"action1.plist", F::Raw},
        {"font/4.fnt", F::Raw},
        {"sound/click.wav", F::Raw},
        {"sound/back8.mp3", F::Raw},
        {"fonts/wqy.ttf", F::Raw},
        {"tools/levels.json", F::Raw},
        {"sub/config.json", F::Raw},
        {"sub/game.json", F::Raw},
        {"README.md", F::Skipped},
        {".hidden", F::Skipped},
        {".notes/x.png", F::Skipped},
        {"a/.keep", F::Skipped},
    };
    for (const Case& c : cases) EXPECT_EQ(ResourcePacker::formFor(c.path), c.form) << c.path;
}

TEST(ResourcePacker, BrokenDocumentsAreRefused) {
    std::vector<uint8_t> out;
    std::string error;
    for (const char* rel : {"game.json", "config.json", "tools/tools_init.json"}) {
        // A document cut short, valid JSON whose top level is a list instead of an object, and an
        // empty file.
        for (const char* text : {"{\"a\": ", "[1, 2]", ""}) {
            // Cleared on each round; otherwise the name left by an earlier message could satisfy
            // the check below.
            error.clear();
            EXPECT_FALSE(ResourcePacker::packBytes(rel, bytesOf(text), out, error)) << rel << " / " << text;
            EXPECT_NE(error.find(rel), std::string::npos);
        }
    }
    EXPECT_TRUE(ResourcePacker::packBytes("tools/levels.json", bytesOf("not json"), out, error))
        << "raw copy";
}

TEST_F(DataTest, PackTreeWritesEachFileInTheFormTheGameReads) {
    const fs::path out = root_ / "packed";
    ResourcePacker::Report report;
    ASSERT_TRUE(ResourcePacker::packTree(fixturePath("pack_tree"), out.string(), report));
    EXPECT_EQ(report.scrambled, 4); // two pictures, config.json, tools/tools_init.json
    EXPECT_EQ(report.compressed, 1);
    EXPECT_EQ(report.raw, 4);
    EXPECT_EQ(report.skipped, 3);

    const fs::path src = fixturePath("pack_tree");
    for (const char* rel : {"bg.png", "front_bg_1.JPG", "config.json", "tools/tools_init.json"}) {
        auto packed = readFileBytes(out / rel);
        // The packed bytes must differ from the source, so a plain copy is caught here and not
        // only by the descrambling below.
        EXPECT_NE(packed, readFileBytes(src / rel)) << rel;
        EXPECT_EQ(descrambled(packed), [&] {
            auto b = readFileBytes(src / rel);
            return std::string(b.begin(), b.end());
        }()) << rel;
    }
    for (const char* rel : {"action1.plist", "font/4.fnt", "sound/click.wav", "levels.json"})
        EXPECT_EQ(readFileBytes(out / rel), readFileBytes(src / rel)) << rel;
    std::vector<uint8_t> inflated;
    // Compared after inflating, so the test doesn't depend on the exact bytes the compressor
    // chooses.
    ASSERT_TRUE(Uncompress::uncompressData(readFileBytes(out / "game.json"), inflated));
    EXPECT_EQ(inflated, readFileBytes(src / "game.json"));
    EXPECT_FALSE(fs::exists(out / "README.md"));
    EXPECT_FALSE(fs::exists(out / ".hidden"));
    EXPECT_FALSE(fs::exists(out / ".notes"));

    // Packed output reads back through the game's own readers.
    tw::FileUtils::instance().setResourceRoot(out.string());
    // The readers undo the packing themselves: config.json and tools_init.json through the plain
    // reader, game.json through the one for compressed documents. Using the wrong reader for a
    // form would lose the document.
    EXPECT_EQ(Data::readJsonData("", "config.json")["items"]["bomb"].asInt(), 30);
    EXPECT_EQ(Data::readJsonData("tools/", "tools_init.json")["other"]["gametime"].asInt(), 120);
    EXPECT_TRUE(Data::readJsonCompressData("", "game.json").isMember("link"));

    // A second run finds everything up to date and rewrites nothing.
    ResourcePacker::Report again;
    ASSERT_TRUE(ResourcePacker::packTree(fixturePath("pack_tree"), out.string(), again));
    // 4 scrambled, 1 compressed and 4 raw files from the first run make 9. An unchanged file is
    // counted only as unchanged, so the other three counters stay at 0.
    EXPECT_EQ(again.unchanged, 9);
    EXPECT_EQ(again.scrambled + again.compressed + again.raw, 0);
}

TEST_F(DataTest, PackTreeReportsBrokenDocumentsAndMissingTrees) {
    const fs::path raw = root_ / "raw";
    writeFileBytes(raw / "game.json", bytesOf("{ broken"));
    // Not a real picture, and it needn't be: pictures are scrambled by their name without being
    // decoded, so this file adds no error.
    writeFileBytes(raw / "bg.png", bytesOf("pic"));
    ResourcePacker::Report report;
    EXPECT_FALSE(ResourcePacker::packTree(raw.string(), (root_ / "out").string(), report));
    // One broken document gives one error and a false result, but doesn't stop the run.
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find("game.json"), std::string::npos);
    EXPECT_TRUE(fs::exists(root_ / "out" / "bg.png")) << "the other files are still packed";

    // A fresh report, so that the error of the first run can't pass for one about the missing
    // folder.
    ResourcePacker::Report none;
    EXPECT_FALSE(ResourcePacker::packTree((root_ / "absent").string(), (root_ / "out").string(), none));
    EXPECT_FALSE(none.errors.empty());
}
