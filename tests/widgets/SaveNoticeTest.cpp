#include "support/ScreenCheck.h"
#include "support/WidgetFixture.h"

#include "data/Data.h"
#include "data/GlobalData.h"
#include "engine/director/Director.h"
#include "engine/platform/Device.h"
#include "widgets/SaveNotice.h"

#include <filesystem>

namespace fs = std::filesystem;

// A save that fails was only a log line: the notice says why over the screen until a save works,
// above a home bar at the bottom of the screen.
TEST_F(WidgetTest, TheSaveNoticeShowsWhileSavesFailAndSaysWhyInTheLanguage) {
    GlobalData::Clean();
    tw::Director::instance()->setSafeAreaInsets(50, 0, 40, 0); // pixels = points on 640 x 960
    SaveNotice* notice = SaveNotice::create();
    ASSERT_NE(notice, nullptr);
    scene()->addChild(notice, 50);
    step();
    EXPECT_FALSE(notice->isVisible());
    const std::string save = Data::writableDir() + GlobalData::kSaveFileName;
    auto saveCoins = [](int coins) {
        Json::Value v = GlobalData::instance()->getDataJsonValue();
        v["items"]["coin"] = coins;
        GlobalData::instance()->saveDataValue(v);
        return GlobalData::finishSaves();
    };
    GlobalData::instance(); // read at the start, which clears an unfinished write's file
    // A full disk: the temporary file of the write is the full device.
    fs::create_symlink("/dev/full", save + Data::kTempSuffix);
    EXPECT_FALSE(saveCoins(1));
    step();
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->shown(), "Progress cannot be saved: the disk is full");
    ASSERT_FALSE(notice->getChildren().empty());
    EXPECT_GE(screencheck::worldBox(notice->getChildren().front()).getMinY(), 40.f)
        << "clear of the home bar";
    EXPECT_TRUE(logged("No space left on device")) << "the reason is in the log";
    tw::device::setLanguageCode("zh");
    step();
    EXPECT_EQ(notice->shown(), "无法保存进度：磁盘已满");
    tw::device::setLanguageCode("");
    fs::remove(save + Data::kTempSuffix);
    EXPECT_TRUE(saveCoins(2)) << "the next change saves again";
    step();
    EXPECT_FALSE(notice->isVisible());
    tw::Director::instance()->setSafeAreaInsets(0, 0, 0, 0);
    GlobalData::Clean();
}
