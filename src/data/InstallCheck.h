#pragma once
// The packaged documents come with the game: a game.json or config.json that is missing, cannot
// be read or lacks what the game needs is an install fault, not a state to play on. This names the
// first such fault in plain words, so the start-up can say so once instead of running a broken game.

#include <json/json.h>
#include <string>

class InstallCheck {
public:
    /// Level buttons config.json must place on the map's first page and on every further page (the
    /// map's page sizes, GameFrontLayer::kFirstPageLevels and kPageLevels).
    static constexpr int kFirstPagePositions = 6;
    static constexpr int kPagePositions = 10;
    /// Days of the daily bonus whose coins config.json must give.
    static constexpr int kRewardDays = 7;
    /// The first fault of the two documents as parsed (null when unreadable), or empty when both
    /// can be played.
    static std::string problem(const Json::Value& game, const Json::Value& config);
    /// The same for the documents GlobalData holds.
    static std::string problem();
};
