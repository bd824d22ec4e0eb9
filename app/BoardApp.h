#pragma once
// The game started on the board of one level (--level N): the game's own start-up and scene,
// with the logo and the title screen skipped, the current level set to N and the board put into
// the scene's content holder as "ChangeLayerMsg" 1 would. Everything after that (restart, next
// level, back to the map) runs through the game's own messages.

#include "shell/AppDelegate.h"

class BoardApp : public AppDelegate {
public:
    enum class Outcome {
        NotLaunched, // applicationDidFinishLaunching has not run
        Shown,       // the board of the level is on screen
        NoBoard,     // the game cannot make a board yet: the launch failed
        NoSuchLevel, // the level data has no such level: the launch failed
        NoLevelData, // the level data holds no levels at all: the launch failed
        NoScene,     // the game's scene did not start: the launch failed
    };

    /// Will open level `level` (1 and up).
    explicit BoardApp(int level, ServiceAddresses services = {})
        : AppDelegate(std::move(services)), level_(level) {}
    /// The game's launch, then the board of the level; false unless the board is shown.
    bool applicationDidFinishLaunching() override;
    /// What the launch came to.
    Outcome outcome() const { return outcome_; }
    /// Number of levels in the level data (known after the launch; 0 before or without data).
    int levelCount() const { return levelCount_; }

private:
    int level_;
    int levelCount_ = 0;
    Outcome outcome_ = Outcome::NotLaunched;
};
