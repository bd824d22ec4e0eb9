// The message box goes through the installed handler; without one its text is logged.

#include "engine/platform/MessageBox.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tw;

TEST(MessageBoxTest, DefaultLogsAndAHandlerReceivesTextAndTitle) {
    std::vector<std::string> log;
    setLogToStderr(false);
    // The sink holds a reference to the local vector, so it must be cleared before the test
    // returns, as the closing lines do.
    setLogSink([&](const std::string& l) { log.push_back(l); });

    messageBox("cannot write level file", "Editor");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("cannot write level file"), std::string::npos);
    EXPECT_NE(log[0].find("Editor"), std::string::npos);

    std::vector<std::pair<std::string, std::string>> shown;
    MessageBoxHandler previous = setMessageBoxHandler(
        [&](const std::string& text, const std::string& title) { shown.emplace_back(text, title); });
    // Installing a handler hands back the one it replaced. That is non-empty even for the default,
    // which lets the test put it back at the end.
    EXPECT_TRUE(static_cast<bool>(previous));
    messageBox("saved", "Tools");
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, std::string>>{{"saved", "Tools"}}));
    EXPECT_EQ(log.size(), 1u);

    // A handler may replace itself while it runs.
    setMessageBoxHandler([&](const std::string&, const std::string&) { setMessageBoxHandler({}); });
    // This call runs the handler, which swaps in an empty one while still executing. The next box
    // is therefore logged, and the log grows from one line to two.
    messageBox("once", "t");
    messageBox("logged again", "t");
    EXPECT_EQ(log.size(), 2u);
    EXPECT_NE(log[1].find("logged again"), std::string::npos);

    setMessageBoxHandler(previous);
    setLogSink({});
    setLogToStderr(true);
}
