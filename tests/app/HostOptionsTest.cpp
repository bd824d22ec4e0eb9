/*
 * Checks how command-line words become HostOptions, which combinations are refused, and which
 * words a recording keeps. Each group of flags is parsed into a fresh HostOptions, so no value
 * from an earlier parse can satisfy a check or clash with a later flag.
 */
#include "app/HostOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool parse(const std::vector<std::string>& flags, HostOptions& out, std::string& error) {
    return parseHostFlags(flags, out, error);
}

} // namespace

TEST(HostOptions, RunFlags) {
    HostOptions o;
    std::string error;
    // Mixes both spellings, "--flag value" and "--flag=value", since the parser has to take
    // either.
    ASSERT_TRUE(parse({"--headless", "--clock", "1700000500", "--record=rec.txt", "--replay", "in.txt",
                       "--screenshot-at", "10:a.png", "--screenshot-at=3:dir/b:c.png", "--log", "run.log",
                       "--level", "7", "--levels", "my levels.json", "--verbose"},
                      o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.clockGiven);
    EXPECT_EQ(o.clock, 1700000500);
    EXPECT_EQ(o.record, "rec.txt");
    EXPECT_EQ(o.replay, "in.txt");
    ASSERT_EQ(o.screenshotsAt.size(), 2u);
    // The pictures stay in command-line order, not sorted by frame: 10 comes before 3.
    EXPECT_EQ(o.screenshotsAt[0], (std::pair<long, std::string>{10, "a.png"}));
    EXPECT_EQ(o.screenshotsAt[1],
              (std::pair<long, std::string>{3, "dir/b:c.png"})); // only the first colon splits
    EXPECT_EQ(o.logFile, "run.log");
    EXPECT_EQ(o.level, 7);
    EXPECT_EQ(o.levels, "my levels.json");
    EXPECT_TRUE(o.verbose);
    // Every word is kept as given, values included: a flag with "=" counts as one, a flag with a
    // separate value as two.
    EXPECT_EQ(o.args.size(), 16u);
    HostOptions safe;
    ASSERT_TRUE(parse({"--safe-area", "141,102"}, safe, error)) << error;
    EXPECT_TRUE(safe.safeAreaGiven);
    EXPECT_EQ(safe.safeTop, 141);
    EXPECT_EQ(safe.safeBottom, 102);
    HostOptions bot;
    ASSERT_TRUE(parse({"--autoplay", "--autoplay-think", "2.5"}, bot, error)) << error;
    EXPECT_DOUBLE_EQ(bot.autoplayThink, 2.5);
    HostOptions e;
    ASSERT_TRUE(parse({"--editor", "--levels", "x.json"}, e, error)) << error;
    EXPECT_TRUE(e.editor);
}

TEST(HostOptions, BadValuesAreRefusedWithTheFlagNamed) {
    // Some entries are malformed or out of range, some lack their value, and others join flags
    // that are valid alone, such as --editor with --level, or one file both recorded and replayed.
    const std::vector<std::vector<std::string>> bad = {
        {"--clock", "-1"},
        {"--clock", "1.5"},
        {"--clock", "999999999999999"},
        {"--screenshot-at", "a.png"},
        {"--screenshot-at", "0:a.png"},
        {"--screenshot-at", "5:"},
        {"--level", "0"},
        {"--level", "x"},
        {"--editor=1"},
        {"--verbose=yes"},
        {"--levels"},
        {"--levels="},
        {"--editor", "--level", "3"},
        {"--editor", "--autoplay"},
        {"--record"},
        {"--log="},
        {"--record", "x", "--replay", "x"},
        {"--autoplay-think", "0"},
        {"--autoplay-think", "2s"},
        {"--size", "16384x16384"},
        {"--safe-area", "141"},
        {"--safe-area", "-1,0"},
        {"--size", "8193x100"},
    };
    for (const auto& flags : bad) {
        HostOptions o;
        std::string error;
        EXPECT_FALSE(parse(flags, o, error)) << flags[0];
        // Cuts the flag at "=", so "--editor=1" looks for "--editor"; without "=" find() gives
        // npos and the whole word is used. Where two flags clash, the message must name the first.
        EXPECT_NE(error.find(flags[0].substr(0, flags[0].find('='))), std::string::npos) << error;
    }
}

TEST(HostOptions, ARecordingKeepsEveryFlagButItsOwnFiles) {
    std::vector<std::string> args = {"--headless",       "--record",   "r.txt",  "--level", "2",
                                     "--replay=old.txt", "--record=x", "--size", "320x480"};
    // Both spellings of --record and --replay go, and the separate value "r.txt" goes with its
    // flag: nine words in, five out, in their old order.
    EXPECT_EQ(recordableFlags(args),
              (std::vector<std::string>{"--headless", "--level", "2", "--size", "320x480"}));
}
