// Checks the generated raw resource folder against the required-names recipe: every listed picture,
// frame, font, sheet and sound exists; sheets parse and their frames lie inside the atlas; bitmap-font
// glyphs lie inside their page; character maps have the listed cell size; cell-sized art matches the tile.

#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Tests over the built resource tree, driven by the recipe's list of names. The fixture reads that
// list before every test; expand() turns each entry into concrete file or frame names, and small
// readers pull sizes out of PNG, JPEG, plist and font files without decoding any pixels. The
// readers report trouble as an empty or false result instead of throwing, so a test can name the
// bad file. Later tests compare those headers with the sizes the recipe, the sheet or the test
// itself states.
const fs::path kRaw = fs::path(TW_BUILD_DIR) / "res-raw";
const fs::path kRecipes = fs::path(TW_TEST_DATA_DIR) / ".." / ".." / "assets" / "recipes";

// One recipe line. The defaults describe a plain file: no frame, no language variants, no
// character map. The range 0 to -1 is empty, so a "%d" pattern without a range token expands to no
// names at all.
struct Required {
    std::string pattern;
    int first = 0, last = -1;
    bool asFile = true, asFrame = false, lang = false;
    int glyphW = 0, glyphH = 0;
    char firstChar = 0;
};

// Each line is a pattern followed by option tokens in any order. Blank lines and lines starting
// with '#' are skipped, and unknown tokens are ignored. If the file cannot be opened the result is
// empty, which SetUp turns into a failure.
std::vector<Required> readRequired() {
    std::vector<Required> out;
    std::ifstream in(kRecipes / "required.txt");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        Required r;
        if (!(ls >> r.pattern) || r.pattern[0] == '#') continue;
        std::string tok;
        while (ls >> tok) {
            // A frame lives only in a sheet, so the default demand for a loose file is dropped;
            // "both" puts it back.
            if (tok == "frame") {
                r.asFrame = true;
                r.asFile = false;
            } else if (tok == "both") {
                r.asFrame = r.asFile = true;
            } else if (tok == "lang") {
                r.lang = true;
            } else if (tok.rfind("charmap=", 0) == 0) {
                // The 8 skips "charmap=", so "charmap=20x30" gives glyphW 20 and glyphH 30. A
                // nonzero glyphW later marks the entry as a character map.
                std::sscanf(tok.c_str() + 8, "%dx%d", &r.glyphW, &r.glyphH);
            } else if (tok.rfind("first=", 0) == 0) {
                // Only the token's last character counts: "first=0" gives '0'.
                r.firstChar = tok.back();
            } else if (tok.find("..") != std::string::npos) {
                // "1..24" sets first to 1 and last to 24, both inclusive.
                std::sscanf(tok.c_str(), "%d..%d", &r.first, &r.last);
            }
        }
        out.push_back(r);
    }
    return out;
}

// Numbers are filled in first and languages second, so "a%d.png" with 1..2 and lang gives
// a1EN.png, a1CH.png, a2EN.png and a2CH.png. Only the first "%d" is replaced.
std::vector<std::string> expand(const Required& r) {
    std::vector<std::string> base;
    auto pos = r.pattern.find("%d");
    if (pos != std::string::npos) {
        for (int i = r.first; i <= r.last; ++i)
            base.push_back(r.pattern.substr(0, pos) + std::to_string(i) + r.pattern.substr(pos + 2));
    } else {
        base.push_back(r.pattern);
    }
    if (!r.lang) return base;
    std::vector<std::string> out;
    for (const auto& b : base) {
        // The language goes before the extension. A lang name must contain a dot, because substr
        // throws when given npos.
        auto dot = b.find_last_of('.');
        out.push_back(b.substr(0, dot) + "EN" + b.substr(dot));
        out.push_back(b.substr(0, dot) + "CH" + b.substr(dot));
    }
    return out;
}

// A file that cannot be opened gives an empty vector, so callers must check the size before they
// index.
std::vector<unsigned char> bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t be32(const unsigned char* p) {
    // The top byte is widened to unsigned before the shift so that a value of 0x80 or more cannot
    // overflow a signed int. The bytes 00 00 02 80 give 640.
    return (uint32_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

// Width and height from a PNG header; false if the file is no PNG.
bool pngSize(const fs::path& p, int& w, int& h) {
    auto b = bytesOf(p);
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    // 24 bytes cover the 8-byte signature, the chunk's length and type, and the two sizes at
    // offsets 16 and 20. The size test comes first, so the comparisons never read past a short
    // file.
    if (b.size() < 24 || std::memcmp(b.data(), sig, 8) != 0 || std::memcmp(b.data() + 12, "IHDR", 4) != 0)
        return false;
    w = static_cast<int>(be32(&b[16]));
    h = static_cast<int>(be32(&b[20]));
    // A size of 2^31 or more turns negative in the cast and is refused here along with zero.
    return w > 0 && h > 0;
}

// Width and height from a JPEG's frame header; false if the file is no JPEG.
bool jpegSize(const fs::path& p, int& w, int& h) {
    auto b = bytesOf(p);
    if (b.size() < 4 || b[0] != 0xff || b[1] != 0xd8) return false;
    // Scanning starts after the two-byte start marker and hops from segment to segment until it
    // meets a frame header.
    std::size_t i = 2;
    // The bound keeps the furthest read, b[i + 8], inside the buffer.
    while (i + 9 < b.size()) {
        if (b[i] != 0xff) return false;
        unsigned char m = b[i + 1];
        std::size_t len = (b[i + 2] << 8) | b[i + 3];
        // Baseline, extended sequential and progressive frames are accepted. After the marker and
        // length comes one precision byte, then height before width, the reverse of PNG.
        if (m == 0xc0 || m == 0xc1 || m == 0xc2) {
            h = (b[i + 5] << 8) | b[i + 6];
            w = (b[i + 7] << 8) | b[i + 8];
            return w > 0 && h > 0;
        }
        // The stored length counts its own two bytes but not the marker's two. A first segment at
        // 2 with length 16 puts the next marker at 20.
        i += 2 + len;
    }
    return false;
}

// Only a lower-case ".jpg" ending picks the JPEG reader; any other name is read as PNG.
bool pictureSize(const std::string& name, int& w, int& h) {
    if (name.size() > 4 && name.substr(name.size() - 4) == ".jpg") return jpegSize(kRaw / name, w, h);
    return pngSize(kRaw / name, w, h);
}

// Gives an empty string for an absent node or one of another type. An sscanf on that result
// matches nothing and leaves the target fields at their defaults.
std::string plistString(plist_t node) {
    if (!node || plist_get_node_type(node) != PLIST_STRING) return {};
    char* s = nullptr;
    plist_get_string_val(node, &s);
    std::string out = s ? s : "";
    // The library hands over an allocated copy, which must be freed after it is copied into out.
    std::free(s);
    return out;
}

struct Frame {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0, srcW = 0, srcH = 0;
    // Starts as true so that a frame counts as unrotated only when the sheet says so.
    bool rotated = true;
};

struct Sheet {
    bool parsed = false;
    std::string texture;
    int sizeW = 0, sizeH = 0;
    std::vector<Frame> frames;
};

// A file that is no plist dictionary comes back with parsed false and no frames. Everything kept
// is copied out of the tree, so the tree can be freed before returning.
Sheet readSheet(const fs::path& p) {
    Sheet s;
    auto b = bytesOf(p);
    plist_t root = nullptr;
    plist_from_xml(reinterpret_cast<const char*>(b.data()), static_cast<uint32_t>(b.size()), &root);
    if (!root || plist_get_node_type(root) != PLIST_DICT) {
        if (root) plist_free(root);
        return s;
    }
    s.parsed = true;
    plist_t meta = plist_dict_get_item(root, "metadata");
    s.texture = plistString(plist_dict_get_item(meta, "textureFileName"));
    std::sscanf(plistString(plist_dict_get_item(meta, "size")).c_str(), "{%d,%d}", &s.sizeW, &s.sizeH);
    plist_t frames = plist_dict_get_item(root, "frames");
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(frames, &it);
    for (;;) {
        char* key = nullptr;
        plist_t val = nullptr;
        plist_dict_next_item(frames, it, &key, &val);
        // A null key marks the end of the dictionary. Each non-null key belongs to the caller and
        // is freed once copied.
        if (!key) break;
        Frame f;
        f.name = key;
        std::free(key);
        // "{{2,3},{64,81}}" gives x 2, y 3, w 64 and h 81.
        std::sscanf(plistString(plist_dict_get_item(val, "frame")).c_str(), "{{%d,%d},{%d,%d}}", &f.x, &f.y,
                    &f.w, &f.h);
        std::sscanf(plistString(plist_dict_get_item(val, "sourceSize")).c_str(), "{%d,%d}", &f.srcW, &f.srcH);
        plist_t rot = plist_dict_get_item(val, "rotated");
        // An absent or non-boolean "rotated" leaves this at 1, which the sheet test then reports.
        uint8_t r = 1;
        if (rot && plist_get_node_type(rot) == PLIST_BOOLEAN) plist_get_bool_val(rot, &r);
        f.rotated = r != 0;
        s.frames.push_back(f);
    }
    std::free(it);
    plist_free(root);
    return s;
}

// Searches subfolders too; ext includes its dot. The check for dir comes first because the
// iterator throws on a missing folder.
std::vector<fs::path> filesEnding(const fs::path& dir, const std::string& ext) {
    std::vector<fs::path> out;
    if (!fs::exists(dir)) return out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ext) out.push_back(e.path());
    return out;
}

class GeneratedResources : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running, so the tests may count on an
    // existing folder and a non-empty list.
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kRaw)) << kRaw << " is missing: build the tarnwick_resources target first";
        required = readRequired();
        ASSERT_FALSE(required.empty()) << "cannot read " << kRecipes / "required.txt";
    }
    std::vector<Required> required;
};

// Frame names from all sheets go into one set, so a frame may sit in any sheet. Missing names are
// gathered first and reported together, and an entry marked "both" can appear twice, once as a
// file and once as a frame.
TEST_F(GeneratedResources, EveryRequiredNameExistsAsFileOrFrame) {
    std::set<std::string> frames;
    for (const auto& p : filesEnding(kRaw, ".plist"))
        for (const auto& f : readSheet(p).frames) frames.insert(f.name);
    std::vector<std::string> missing;
    for (const auto& r : required)
        for (const auto& name : expand(r)) {
            if (r.asFile && !fs::is_regular_file(kRaw / name)) missing.push_back(name);
            if (r.asFrame && !frames.count(name)) missing.push_back(name + " (frame)");
        }
    std::string list;
    for (const auto& m : missing) list += m + " ";
    EXPECT_TRUE(missing.empty()) << "missing: " << list;
}

TEST_F(GeneratedResources, SheetsParseAndTheirFramesLieInsideDistinctAtlasAreas) {
    auto sheets = filesEnding(kRaw, ".plist");
    ASSERT_EQ(sheets.size(), 3u);
    for (const auto& p : sheets) {
        SCOPED_TRACE(p.filename().string());
        Sheet s = readSheet(p);
        ASSERT_TRUE(s.parsed);
        ASSERT_FALSE(s.frames.empty());
        int w = 0, h = 0;
        // The texture name is taken relative to the sheet's own folder, and its real size must
        // agree with the size in the metadata.
        ASSERT_TRUE(pngSize(p.parent_path() / s.texture, w, h)) << s.texture;
        EXPECT_EQ(w, s.sizeW);
        EXPECT_EQ(h, s.sizeH);
        for (std::size_t i = 0; i < s.frames.size(); ++i) {
            const Frame& f = s.frames[i];
            SCOPED_TRACE(f.name);
            EXPECT_FALSE(f.rotated);
            EXPECT_GT(f.w, 0);
            EXPECT_GT(f.h, 0);
            EXPECT_GE(f.x, 0);
            EXPECT_GE(f.y, 0);
            EXPECT_LE(f.x + f.w, w);
            EXPECT_LE(f.y + f.h, h);
            // Equal source and frame sizes mean that no transparent border was trimmed away.
            EXPECT_EQ(f.srcW, f.w);
            EXPECT_EQ(f.srcH, f.h);
            for (std::size_t j = i + 1; j < s.frames.size(); ++j) {
                const Frame& g = s.frames[j];
                // Two rectangles are apart if one ends at or before the other's start on either
                // axis. Touching edges pass: a frame at x 0 of width 64 and one at x 64 do not
                // overlap. Starting j at i + 1 tests each pair once.
                bool apart = f.x + f.w <= g.x || g.x + g.w <= f.x || f.y + f.h <= g.y || g.y + g.h <= f.y;
                EXPECT_TRUE(apart) << "overlaps " << g.name;
            }
        }
    }
}

// Reads the text form of the fonts 1 to 8, then checks the glyphs against the real size of the
// page picture.
TEST_F(GeneratedResources, BitmapFontGlyphsLieInsideTheirPage) {
    for (int n = 1; n <= 8; ++n) {
        fs::path fnt = kRaw / "font" / (std::to_string(n) + ".fnt");
        SCOPED_TRACE(fnt.filename().string());
        std::ifstream in(fnt);
        ASSERT_TRUE(in.good());
        // count starts at -1 so that a font without a "chars" line cannot match the number of
        // glyphs read.
        int lineH = 0, base = 0, scaleW = 0, scaleH = 0, pages = 0, count = -1;
        std::string page;
        std::map<int, std::vector<int>> chars;
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind("common ", 0) == 0) {
                std::sscanf(line.c_str(), "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=%d", &lineH,
                            &base, &scaleW, &scaleH, &pages);
            } else if (line.rfind("page ", 0) == 0) {
                auto q = line.find('"');
                // Takes what lies between the first and last quote, so file="1.png" gives 1.png.
                page = line.substr(q + 1, line.rfind('"') - q - 1);
            } else if (line.rfind("chars ", 0) == 0) {
                std::sscanf(line.c_str(), "chars count=%d", &count);
            } else if (line.rfind("char ", 0) == 0) {
                int id, x, y, w, h, xo, yo, adv;
                ASSERT_EQ(
                    std::sscanf(line.c_str(),
                                "char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d",
                                &id, &x, &y, &w, &h, &xo, &yo, &adv),
                    8)
                    << line;
                // Keyed by character code, so a repeated id overwrites the earlier one and the
                // count check below fails. The two offsets are parsed but not kept; index 4 is the
                // advance.
                chars[id] = {x, y, w, h, adv};
            }
        }
        EXPECT_EQ(pages, 1);
        EXPECT_GT(lineH, 0);
        EXPECT_LE(base, lineH);
        EXPECT_EQ(count, static_cast<int>(chars.size()));
        int w = 0, h = 0;
        ASSERT_TRUE(pngSize(fnt.parent_path() / page, w, h)) << page;
        EXPECT_EQ(w, scaleW);
        EXPECT_EQ(h, scaleH);
        for (char c : std::string("0123456789:x?"))
            EXPECT_TRUE(chars.count(static_cast<unsigned char>(c))) << c;
        for (const auto& [id, g] : chars) {
            EXPECT_GE(g[0], 0) << id;
            EXPECT_GE(g[1], 0) << id;
            EXPECT_LE(g[0] + g[2], w) << id;
            EXPECT_LE(g[1] + g[3], h) << id;
            EXPECT_GT(g[4], 0) << id;
        }
    }
}

// A map is one row of equal cells, so its height is the cell height and its width a whole number
// of cells.
TEST_F(GeneratedResources, CharacterMapsHaveTheirCellHeightAndWholeCells) {
    int maps = 0;
    for (const auto& r : required) {
        if (r.glyphW == 0) continue;
        ++maps;
        SCOPED_TRACE(r.pattern);
        int w = 0, h = 0;
        ASSERT_TRUE(pngSize(kRaw / r.pattern, w, h));
        EXPECT_EQ(h, r.glyphH);
        EXPECT_EQ(w % r.glyphW, 0);
        // Digits from the first character on: at least '0' to '9'.
        EXPECT_GE(w / r.glyphW, '9' - r.firstChar + 1);
    }
    // Keeps the test from passing idly if the recipe loses its charmap tokens.
    EXPECT_GE(maps, 7);
}

TEST_F(GeneratedResources, PicturesAreWhatTheirNamesSayAndCellArtMatchesTheTile) {
    for (const auto& r : required)
        for (const auto& name : expand(r)) {
            if (!r.asFile) continue;
            auto ext = fs::path(name).extension();
            // Fonts, sheets and sounds have no picture header to read.
            if (ext != ".png" && ext != ".jpg") continue;
            int w = 0, h = 0;
            EXPECT_TRUE(pictureSize(name, w, h)) << name << " is not a readable " << ext;
        }
    // Faces, covers and editor cells are laid on the tile's own corner by the editor: same size.
    int tw = 0, th = 0;
    // The tile is measured once and serves as the reference for the cell-sized pictures below.
    ASSERT_TRUE(pngSize(kRaw / "0.png", tw, th));
    EXPECT_EQ(tw, 64);
    EXPECT_EQ(th, 81);
    std::vector<std::string> cellSized = {"0_1.png",          "block.png",       "cover_shell.png",
                                          "cover_ice.png",    "cover_bonus.png", "cover_mystery.png",
                                          "tools/gridbg.png", "tools/eraser.png"};
    for (int i = 1; i <= 24; ++i) cellSized.push_back("fruit_" + std::to_string(i) + ".png");
    for (const auto& name : cellSized) {
        int w = 0, h = 0;
        ASSERT_TRUE(pngSize(kRaw / name, w, h)) << name;
        EXPECT_EQ(w, tw) << name;
        EXPECT_EQ(h, th) << name;
    }
    // Screen-filling and map-page pictures follow the design area and the map's 500-point pages.
    const struct {
        const char* name;
        int w, h;
    } sized[] = {{"bg.jpg", 640, 960},          {"bing.png", 640, 960},       {"timesup.png", 640, 960},
                 {"dialog_bg_1.jpg", 640, 960}, {"front_bg_1.jpg", 640, 500}, {"front_bg_4.jpg", 640, 500},
                 {"front_0.png", 640, 500},     {"front_1.png", 640, 500}};
    for (const auto& s : sized) {
        int w = 0, h = 0;
        ASSERT_TRUE(pictureSize(s.name, w, h)) << s.name;
        EXPECT_EQ(w, s.w) << s.name;
        EXPECT_EQ(h, s.h) << s.name;
    }
}

TEST_F(GeneratedResources, SoundsAreEncoded) {
    for (const auto& p : filesEnding(kRaw / "sound", ".mp3")) {
        auto b = bytesOf(p);
        // Also makes the three index reads below valid.
        ASSERT_GT(b.size(), 1000u) << p;
        bool id3 = b[0] == 'I' && b[1] == 'D' && b[2] == '3';
        // An MPEG frame starts with eleven set bits: 0xff, then the top three bits of the next
        // byte. 0xfb passes, since 0xfb & 0xe0 is 0xe0.
        bool sync = b[0] == 0xff && (b[1] & 0xe0) == 0xe0;
        EXPECT_TRUE(id3 || sync) << p.filename() << " is no MPEG audio";
    }
    auto wav = bytesOf(kRaw / "sound" / "click.wav");
    // A plain WAV header takes 44 bytes, so more than that means some samples follow.
    ASSERT_GT(wav.size(), 44u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 12), "WAVE");
    EXPECT_EQ(wav[20], 1); // PCM
}

} // namespace
