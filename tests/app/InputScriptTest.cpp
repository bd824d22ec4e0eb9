/*
 * Checks the text form of recorded input in both directions: scripts written by InputScript or
 * InputRecorder must parse back to equal values, and malformed text must be refused with a message
 * and a line number. The touch and key helpers build the expected events, which are compared
 * whole. The parser tests work on strings in memory, while the load tests use paths that cannot be
 * read as a script. The recorder tests follow the order openFile, setFrame, record, close, and
 * parse the result to see what was kept.
 */
#include "app/InputScript.h"
#include "app/InputRecorder.h"
#include "engine/platform/KeyPress.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Also used for keys and wheel turns: id then carries the key code with its modifiers, or the
// signed number of notches, and the point is where the pointer was.
InputEvent touch(long frame, InputKind kind, int id, float x, float y) {
    InputEvent e;
    e.frame = frame;
    e.kind = kind;
    e.id = id;
    e.at = {x, y};
    return e;
}

// For events that have nothing but a frame and a kind; id and point keep their defaults, which the
// parser must leave alone too for the comparison to hold.
InputEvent key(long frame, InputKind kind) {
    InputEvent e;
    e.frame = frame;
    e.kind = kind;
    return e;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

} // namespace

TEST(InputScript, TextFormReadsBackToTheSameScript) {
    InputScript s;
    s.hasClock = true;
    s.clock = 1700001234;
    s.hasFlags = true;
    // Each value strains the quoting in its own way: a blank, inner quotes, a backslash, and a
    // leading '#' that would otherwise start a comment.
    s.flags = {"--level", "3",           "--data-dir", "my saves/with \"quotes\"", "--lang=zh",
               "--res",   "back\\slash", "--log",      "#not-a-comment",           "--frames=2"};
    // Values that have no short exact decimal form must come back bit for bit.
    s.events = {touch(1, InputKind::Began, 0, 320.3f, 0.1f),
                touch(1, InputKind::Moved, 0, -5.f, 959.99f),
                touch(2, InputKind::Ended, 0, 1.0f / 3.0f, 480.f),
                touch(2, InputKind::Began, 2, 10.f, 20.f),
                touch(9, InputKind::Cancelled, 2, 11.f, 21.f),
                key(9, InputKind::Background),
                key(9, InputKind::Foreground),
                touch(12, InputKind::Key, tw::KeyPress::kCtrl | tw::KeyPress::kShift | 'z', 100.5f, 200.f),
                touch(12, InputKind::Key, tw::KeyPress::kPageDown, 0.f, 0.f),
                touch(13, InputKind::Wheel, -3, 30.f, 400.f),
                key(40, InputKind::Back)};
    // Later than the last event at frame 40, so the end line and lastEventFrame() can be told
    // apart below.
    s.endFrame = 55;

    InputScript back;
    std::string error;
    ASSERT_TRUE(InputScript::parse(s.toText(), back, error)) << error << "\n" << s.toText();
    EXPECT_TRUE(back.hasClock);
    EXPECT_EQ(back.clock, s.clock);
    EXPECT_TRUE(back.hasFlags);
    EXPECT_EQ(back.flags, s.flags);
    EXPECT_EQ(back.events, s.events);
    EXPECT_EQ(back.endFrame, 55);
    EXPECT_EQ(back.lastEventFrame(), 40);
}

TEST(InputScript, LinesAreShortAndReadable) {
    EXPECT_EQ(InputScript::formatEvent(touch(12, InputKind::Began, 0, 320.f, 480.5f)),
              "12 began 0 320 480.5");
    // The shortest decimal that reads back to the same float is written: 320.3, not the longer
    // exact value 320.29998779296875.
    EXPECT_EQ(InputScript::formatEvent(touch(3, InputKind::Moved, 1, 320.3f, -2.f)), "3 moved 1 320.3 -2");
    EXPECT_EQ(InputScript::formatEvent(key(40, InputKind::Back)), "40 back");
    // Only the argument with a blank gets quotes.
    EXPECT_EQ(InputScript::formatFlags({"--level", "2", "a b"}), "flags --level 2 \"a b\"");
    EXPECT_EQ(InputScript::formatClock(1700000000), "clock 1700000000");
    // The description heads every recording and consists of comment lines only.
    for (const std::string& l : lines(InputScript::formatHelp())) EXPECT_EQ(l.rfind("# ", 0), 0u) << l;
}

TEST(InputScript, HandWrittenFilesWithCommentsBlanksTabsAndWindowsLineEnds) {
    // Mixes both line ends, a tab and a double blank between fields, leading blanks, and comments
    // on their own line and after an event.
    std::string text = "flags --log \"a#b\" # a quoted '#' is no comment\n"
                       "# my test\r\n"
                       "\r\n"
                       "   # indented comment\n"
                       "5\tbegan  0 100 800\r\n"
                       "  6 ended 0 100.25 800\n"
                       "6 back   # the back key, with a comment\n";
    InputScript s;
    std::string error;
    ASSERT_TRUE(InputScript::parse(text, s, error)) << error;
    EXPECT_FALSE(s.hasClock);
    EXPECT_EQ(s.flags, (std::vector<std::string>{"--log", "a#b"}));
    // Without an end line endFrame stays 0, which is free to mean "none" because the parser
    // refuses "end 0".
    EXPECT_EQ(s.endFrame, 0);
    std::vector<InputEvent> want = {touch(5, InputKind::Began, 0, 100, 800),
                                    touch(6, InputKind::Ended, 0, 100.25f, 800), key(6, InputKind::Back)};
    EXPECT_EQ(s.events, want);
}

struct BadLine {
    const char* text;
    // Counted from 1, with comments and blank lines included.
    int line;
    const char* says; // a part of the message
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadLine.
// It makes a failed case show its script text.
void PrintTo(const BadLine& b, std::ostream* os) {
    *os << '"' << b.text << '"';
}

class InputScriptBadLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(InputScriptBadLine, IsReportedWithItsLineNumber) {
    const BadLine& c = GetParam();
    InputScript s;
    std::string error;
    // Starts at a value no case expects, so a parser that leaves it unset fails the test.
    int line = -1;
    EXPECT_FALSE(InputScript::parse(c.text, s, error, &line));
    EXPECT_EQ(line, c.line);
    // rfind from position 0 can match only at the start, so the message must begin with "line N:
    // ".
    EXPECT_EQ(error.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InputScriptBadLine,
    ::testing::Values(
        BadLine{"5 began 0 100\n", 1, "needs a touch id and a point"},
        BadLine{"# c\n\n5 tapped 0 1 2\n", 3, "unknown event 'tapped'"},
        BadLine{"0 back\n", 1, "frame number"}, BadLine{"-3 back\n", 1, "frame number"},
        BadLine{"abc back\n", 1, "'abc'"}, BadLine{"7\n", 1, "no event"},
        BadLine{"5 began 0 1 2\n4 ended 0 1 2\n", 2, "frame order"},
        BadLine{"5 ended 0 1 2\n", 1, "without having begun"},
        BadLine{"5 began 0 1 2\n6 ended 0 1 2\n7 moved 0 1 2\n", 3, "without having begun"},
        BadLine{"5 began 0 1 2\n6 began 0 1 2\n", 2, "begins again"},
        BadLine{"5 began 0 nan 2\n", 1, "not a point"}, BadLine{"5 began 0 1e9 2\n", 1, "not a point"},
        BadLine{"5 began 0 1.5.2 3\n", 1, "not a point"}, BadLine{"5 began -1 1 2\n", 1, "touch id"},
        BadLine{"5 began 0 1 2 3\n", 1, "needs a touch id"},
        BadLine{"5 back now\n", 1, "takes nothing after it"}, BadLine{"clock 12x\n", 1, "clock needs"},
        BadLine{"clock 1\nclock 2\n", 2, "second clock"}, BadLine{"5 back\nclock 3\n", 2, "before them"},
        BadLine{"flags --bogus\n", 1, "unknown flag '--bogus'"}, BadLine{"flags --frames 0\n", 1, "--frames"},
        BadLine{"flags --log \"a b\n", 1, "no closing quote"},
        BadLine{"flags --size 16384x16384\n", 1, "--size needs WxH (16..8192 each)"},
        BadLine{"5 back\nend 3\n", 2, "before the last event"},
        BadLine{"end 9\n10 back\n", 2, "after the end line"}, BadLine{"end 0\n", 1, "end needs"},
        BadLine{"5 key alt+q 1 2\n", 1, "unknown key 'alt+q'"}, BadLine{"5 key z\n", 1, "needs a key and"},
        BadLine{"5 wheel up 1 2\n", 1, "wheel notches"}));

// Bytes nobody sees are named: a zero byte cut the message short, a byte-order mark was shown as an
// invisible character before "clock".
TEST(InputScript, InvisibleBytesAreNamedWithTheirLine) {
    // The text is a std::string with an explicit length because a plain literal would stop at the
    // zero byte: 7 bytes for the first line and 8 for the second make 15. The byte-order mark is a
    // separate literal because the 'c' of "clock" would otherwise be read as another hex digit of
    // \xBF.
    const struct {
        std::string text;
        int line;
        const char* says;
    } cases[] = {
        {std::string("5 back\n6 ba\0ck\n", 15), 2, "a zero byte (NUL) at column 5"},
        {"\xEF\xBB\xBF"
         "clock 1700000000\n",
         1, "UTF-8 byte-order mark"},
    };
    for (const auto& c : cases) {
        InputScript s;
        std::string error;
        int line = -1;
        EXPECT_FALSE(InputScript::parse(c.text, s, error, &line));
        EXPECT_EQ(line, c.line);
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(InputScript, AFileThatCannotBeReadIsAnErrorOfLineZero) {
    InputScript s;
    std::string error;
    int line = -1;
    EXPECT_FALSE(InputScript::load("no-such-dir/no-such-file.txt", s, error, &line));
    EXPECT_EQ(line, 0);
    EXPECT_FALSE(error.empty());
}

TEST(InputScript, FlagsWithLineEndsZerosAndControlBytesReadBack) {
    InputScript s;
    s.hasFlags = true;
    // A script is read line by line, so a raw line end inside a flag would cut the flags line in
    // two; the written form has to carry such bytes another way. The length 11 keeps the part
    // after the zero byte.
    s.flags = {"--data-dir", "ends in cr\r",     "--log", std::string("zero\0inside", 11),
               "--res",      "tab\tand\nnewline"};
    InputScript back;
    std::string error;
    ASSERT_TRUE(InputScript::parse(s.toText(), back, error)) << error;
    EXPECT_EQ(back.flags, s.flags);
}

TEST(InputScript, FoldersAndEndlessFilesAreRefusedNotRead) {
    // /dev/zero never reaches an end, so reading it to the end would hang the test; the other two
    // are folders.
    const char* const kPaths[] = {"/dev/zero", "/tmp", "."};
    for (const char* path : kPaths) {
        InputScript s;
        std::string error;
        int line = -1;
        EXPECT_FALSE(InputScript::load(path, s, error, &line)) << path;
        EXPECT_EQ(line, 0) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
}

// ---- recorder ----

TEST(InputRecorder, WritesEachEventAsItComesAndTheEndWhenClosed) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time from sharing a file.
    fs::path path = fs::temp_directory_path() / ("tw-rec-" + std::to_string(::getpid()) + ".txt");
    // Opens the file afresh on each call, so it sees what has reached the file while the recorder
    // still has it open. Binary mode keeps the bytes comparable with rec.text().
    auto fileText = [&] {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    };
    {
        InputRecorder rec(1700000042, {"--headless", "--level", "4"});
        std::string error;
        ASSERT_TRUE(rec.openFile(path.string(), error)) << error;
        // The frame set here is stamped on each event recorded until the next setFrame.
        rec.setFrame(3);
        rec.record(InputKind::Began, 0, {100, 200});
        // On disk before the run goes on: a crash keeps it.
        EXPECT_EQ(fileText(), rec.text());
        rec.setFrame(5);
        rec.record(InputKind::Ended, 0, {101, 199});
        rec.record(InputKind::Key, tw::KeyPress::kCtrl | 'z', {50, 60}); // a key keeps its pointer
        rec.record(InputKind::Wheel, -2, {30, 400});
        rec.record(InputKind::Back);
        rec.setFrame(6); // the back key ended the run before frame 5 ran
        // The last frame run is 4 but the last event has frame 5, so the end is written as 5; the
        // parser refuses an end line that lies before the last event.
        rec.close(4);
        rec.record(InputKind::Back); // after close: nothing
        // Began, Ended, Key, Wheel and the first Back; the one recorded after close is not
        // counted.
        EXPECT_EQ(rec.eventCount(), 5u);
        EXPECT_EQ(fileText(), rec.text());
    }
    InputScript s;
    std::string error;
    ASSERT_TRUE(InputScript::parse(fileText(), s, error)) << error;
    EXPECT_EQ(s.clock, 1700000042);
    EXPECT_EQ(s.flags, (std::vector<std::string>{"--headless", "--level", "4"}));
    std::vector<InputEvent> want = {touch(3, InputKind::Began, 0, 100, 200),
                                    touch(5, InputKind::Ended, 0, 101, 199),
                                    touch(5, InputKind::Key, tw::KeyPress::kCtrl | 'z', 50, 60),
                                    touch(5, InputKind::Wheel, -2, 30, 400), key(5, InputKind::Back)};
    EXPECT_EQ(s.events, want);
    EXPECT_EQ(s.endFrame, 5); // never before the last event
    fs::remove(path);
}

TEST(InputRecorder, ARunThatDrewNothingHasNoEndLine) {
    InputRecorder rec(5, {});
    // No frame ran, and "end 0" would not parse, so the line is left out and endFrame reads back
    // as 0.
    rec.close(0);
    InputScript s;
    std::string error;
    ASSERT_TRUE(InputScript::parse(rec.text(), s, error)) << error;
    EXPECT_EQ(s.endFrame, 0);
    // An empty flag list still gets its line, which sets a recording without flags apart from a
    // script that says nothing about them.
    EXPECT_TRUE(s.hasFlags);
    EXPECT_TRUE(s.flags.empty());
}

TEST(InputRecorder, AFileThatCannotBeWrittenIsRefused) {
    InputRecorder rec(5, {});
    std::string error;
    EXPECT_FALSE(rec.openFile(std::filesystem::temp_directory_path().string(), error)); // a folder
    EXPECT_FALSE(error.empty());
}
