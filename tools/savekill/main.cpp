// tarnwick_savekill save DIR   saves through GlobalData's save cycle (copy, change, save) for ever,
//                              one more coin each time; prints the coins once each save is on disk
// tarnwick_savekill check DIR  loads the save as the game's next start does; prints its coins, or
//                              "unreadable" (exit 1) when the save was not whole
// tarnwick_savekill stars DIR N  prints level N's stars and 1 or 0 for the level after it open
//
// The kill test (scripts/killtest.sh) kills the saver at random moments: the next start must find
// either the last save it announced or the one after it, and never a damaged file.

#include "data/Data.h"
#include "data/GlobalData.h"
#include "data/JsonRead.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    const bool stars = argc == 4 && std::string(argv[1]) == "stars";
    if (!stars && (argc != 3 || (std::string(argv[1]) != "save" && std::string(argv[1]) != "check"))) {
        std::fprintf(stderr, "usage: %s save|check DIR, or stars DIR LEVEL\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    tw::setLogToStderr(false);
    bool damaged = false;
    tw::setLogSink([&damaged](const std::string& line) {
        if (line.find("unreadable") != std::string::npos || line.find("cannot be read") != std::string::npos)
            damaged = true;
    });
    tw::FileUtils::instance().setResourceRoot(argv[2]); // no packaged documents: they play no part
    tw::FileUtils::instance().setWritablePath(argv[2]);
    GlobalData* gd = GlobalData::instance();
    Json::Value save = gd->getDataJsonValue();
    if (stars) {
        const std::string level = argv[3], next = std::to_string(std::atoi(argv[3]) + 1);
        std::printf("%d %d\n", JsonRead::intAt(save, {"level", level.c_str(), "star"}),
                    JsonRead::at(save, {"level", next.c_str()}).isObject() ? 1 : 0);
        return damaged ? 1 : 0;
    }
    if (mode == "check") {
        std::error_code ec;
        const std::string tmp = Data::writableDir() + GlobalData::kSaveFileName + Data::kTempSuffix;
        if (damaged) {
            std::printf("unreadable\n");
            return 1;
        }
        if (std::filesystem::exists(tmp, ec)) {
            std::printf("temporary file left\n");
            return 1;
        }
        std::printf("%d\n", JsonRead::intAt(save, {"items", "coin"}));
        return 0;
    }
    // A save of some size, so that a kill can land inside the write.
    save["padding"] = std::string(64 * 1024, 'x');
    for (;;) {
        save["items"]["coin"] = JsonRead::intAt(save, {"items", "coin"}) + 1;
        // A value is announced only once its write is on disk: the writer's completion, not the queue.
        if (!gd->saveDataValue(save) || !GlobalData::finishSaves()) {
            std::fprintf(stderr, "save failed\n");
            return 1;
        }
        std::printf("%d\n", save["items"]["coin"].asInt());
        std::fflush(stdout);
    }
}
