/*
 * Puts together the lists of picture file names that each stage of the game needs; nothing is
 * loaded here. Fixed tables hold the names, some complete and some waiting for a language suffix,
 * while the daily bonus layer and the level map supply their own. The larger lists are built from
 * the smaller ones: a level's start takes in the board and the level's end, which takes in the
 * start dialog and the map. Lists are joined without removing repeats, so a name shared by two
 * screens can appear twice.
 */
#include "shell/ScreenPictures.h"

#include "data/GlobalData.h"
#include "data/LevelData.h"
#include "data/Localization.h"
#include "menus/DailyBonusLayer.h"
#include "menus/GameFrontLayer.h"

#include <initializer_list>

namespace {

// Pictures whose names end in "EN" or "CH" by the language, given without the suffix.
// The settings panel opens from the title and from the pause dialog: its pictures come with both.
const char* const kTitleNation[] = {"tarnwickLogo",   "taptostart",       "lianxi",        "settings_title",
                                    "settings_music", "settings_effects", "settings_lang", "set_on",
                                    "set_off",        "lang_en",          "lang_zh",       "lang_auto"};
// These names are complete, with folder and extension. A .jpg has to be in a table like this one,
// because the language tables always get "png".
const char* const kTitle[] = {"start_bg.jpg",
                              "title_sun.png",
                              "settings_btn_0.png",
                              "settings_btn_1.png",
                              "items_bg.png",
                              "ensure_btn_0.png",
                              "ensure_btn_1.png",
                              "startgame_btn.png",
                              "sound_0.png",
                              "sound_1.png",
                              "platform_android/like_0.png",
                              "platform_android/like_1.png",
                              "platform_android/share_0.png",
                              "platform_android/share_1.png",
                              "platform_android/service_0.png",
                              "platform_android/service_1.png"};

// Kept as an array even for a single name, since `addNation` takes only arrays.
const char* const kMapNation[] = {"comingsoon"};
// Every page's pictures; the page backgrounds and overlays come from the map, for the pages it
// opens on.
const char* const kMap[] = {"scenery_1.png",      "scenery_2.png", "scenery_3.png", "scenery_4.png",
                            "scenery_5.png",      "scenery_6.png", "scenery_7.png", "scenery_8.png",
                            "dialog_2.png",       "font/2.png",    "font_10.png",   "font_star.png",
                            "font_star_gray.png", "have_star.png", "lock.png"};

// Each base name here yields a file for whichever language is in use. A picture that exists in one
// language only must therefore stand in the plain table under its full name, as "yuju_0_1EN.png"
// does below.
const char* const kStartNation[] = {"items_title", "bomb_0", "find_0", "reflesh_0", "time_0",
                                    "yuju_0",      "yuju_1", "level",  "no_money"};
// The English sentence has a third piece that the Chinese one does without.
const char* const kStart[] = {"yuju_0_1EN.png",   "dialog_bg_0.png", "items_bg.png",   "dialog_bg_1.jpg",
                              "dialog_top_0.png", "font/4.png",      "font/6.png",     "font_3.png",
                              "font_6.png",       "help_btn_0.png",  "help_btn_1.png", "home_btn_0.png",
                              "home_btn_1.png",   "line.png",        "play_btn_0.png", "play_btn_1.png",
                              "star_1_0.png",     "star_2_0.png",    "star_3_0.png",   "star_1_1.png",
                              "star_2_1.png",     "star_3_1.png",    "start_0.png"};

// The pause dialog's too: it opens over the board.
const char* const kBoardNation[] = {
    "touch_btn_0",    "touch_btn_1",      "ready",         "go",         "settings_title",
    "settings_music", "settings_effects", "set_on",        "set_off",    "resume_btn_0",
    "resume_btn_1",   "restart_btn_0",    "restart_btn_1", "home_btn_0", "home_btn_1"};
// The sound and settings buttons are in the title's table as well. They are repeated because
// `levelStart` never adds the title's table, so the board's list has to be complete by itself. The
// tile faces are missing here because `board` generates their names.
const char* const kBoard[] = {"bg.jpg",
                              "pause_bg.png",
                              "sound_0.png",
                              "sound_1.png",
                              "board_cell.png",
                              "board_rim.png",
                              "settings_btn_0.png",
                              "settings_btn_1.png",
                              "0.png",
                              "0_1.png",
                              "block.png",
                              "bottom_bg.png",
                              "top_bg.png",
                              "click.png",
                              "cover_bonus.png",
                              "cover_ice.png",
                              "cover_mystery.png",
                              "cover_shell.png",
                              "bomb_btn_0.png",
                              "bomb_btn_1.png",
                              "find_btn_0.png",
                              "find_btn_1.png",
                              "reflesh_btn_0.png",
                              "reflesh_btn_1.png",
                              "time_btn_0.png",
                              "time_btn_1.png",
                              "pause_btn_0.png",
                              "pause_btn_1.png",
                              "font/1.png",
                              "font_1.png",
                              "font_9.png",
                              "line_star.png",
                              "lv.png",
                              "progress_bar.png",
                              "progress_bg.png",
                              "progress_line.png",
                              "star_1.png",
                              "star_2.png",
                              "star_3.png",
                              "time_effect_0.png",
                              "low_time.png",
                              "item_empty.png",
                              "item_count.png",
                              "item_count_0.png",
                              "star_off.png",
                              "shell_shard.png",
                              "low_time.png",
                              "item_empty.png",
                              "item_count.png",
                              "item_count_0.png"};

// The new-player guide's, on the levels that have it.
const char* const kGuide[] = {"finger_0.png",     "finger_1.png", "new_player_0.png", "new_player_1.png",
                              "new_player_2.png", "line1.png",    "line2.png"};

// A base name and a plain name are different files: "dialog_3" gets a language suffix here, while
// "dialog_4.png" in the next table is used as written.
const char* const kEndNation[] = {"levelcomplete", "levelfailed", "bestRecord", "clearTime",
                                  "completed",     "failed",      "received",   "dialog_3"};
// Some names, such as "star_1_1.png", are also in the start dialog's table, so `levelEnd` lists
// them twice. Each table stays complete for its own screen.
const char* const kEnd[] = {"levelcomplete_bg.png",
                            "levelfailed_bg.png",
                            "fruits.png",
                            "gameover_effect.png",
                            "dialog_0.png",
                            "dialog_1.png",
                            "dialog_4.png",
                            "dialog_5.png",
                            "coin.png",
                            "gift.png",
                            "bomb.png",
                            "find.png",
                            "reflesh.png",
                            "time.png",
                            "font/5.png",
                            "font/7.png",
                            "font/8.png",
                            "next_btn_0.png",
                            "next_btn_1.png",
                            "restart_btn_0.png",
                            "restart_btn_1.png",
                            "star.png",
                            "star_1_1.png",
                            "star_2_1.png",
                            "star_3_1.png",
                            "star_gray.png"};

// The tile faces "fruit_1.png" .. "fruit_24.png" that level data names.
constexpr int kFruits = 24;

// The array's length is deduced, so a name added to a table is picked up without changing a count.
template <std::size_t N> void add(std::vector<std::string>& out, const char* const (&names)[N]) {
    for (const char* n : names) out.emplace_back(n);
}
// Takes the list by value and moves its strings out, so passing a temporary, as the callers do,
// copies no text. The order of both lists is kept.
void append(std::vector<std::string>& out, std::vector<std::string> more) {
    for (std::string& p : more) out.push_back(std::move(p));
}
// The suffix is chosen during the call: "levelfailed" becomes "levelfailedEN.png" in English and
// "levelfailedCH.png" in Chinese. A list built before a change of language keeps the earlier names
// and has to be built again.
template <std::size_t N> void addNation(std::vector<std::string>& out, const char* const (&bases)[N]) {
    for (const char* b : bases) out.push_back(Localization::imgNation(b, "png"));
}

} // namespace

// These are the pictures of the sheets whose plists `GameScene` loads as action1 to action3. Its
// `kSheetCount` is 3 as well, so the two must change together.
std::vector<std::string> ScreenPictures::sheets() {
    return {"action1.png", "action2.png", "action3.png"};
}

// Covers the title, the map's common pictures, the daily bonus and a first board. The start
// dialog's pictures and the map's page pictures are not in it; they have their own lists.
std::vector<std::string> ScreenPictures::afterLogo() {
    std::vector<std::string> out;
    add(out, kTitle);
    addNation(out, kTitleNation);
    add(out, kMap);
    addNation(out, kMapNation);
    append(out, DailyBonusLayer::loadingPictures());
    // Passing true adds the guide's seven pictures without asking `GlobalData` for a level.
    append(out, board(true)); // the level is not known yet: the first start's has the guide
    return out;
}

std::vector<std::string> ScreenPictures::startDialog() {
    std::vector<std::string> out;
    add(out, kStart);
    addNation(out, kStartNation);
    return out;
}

// Asks whether the current level has a guide, so the level must be set in `GlobalData` before this
// is called. The same holds for `levelStart`, which calls it.
std::vector<std::string> ScreenPictures::board() {
    GlobalData* gd = GlobalData::instance();
    return board(LevelData::hasGuide(gd->getGameJsonDic(), gd->getLv()));
}

std::vector<std::string> ScreenPictures::board(bool withGuide) {
    std::vector<std::string> out;
    add(out, kBoard);
    if (withGuide) add(out, kGuide);
    addNation(out, kBoardNation);
    // The upper bound is included, so the names run from "fruit_1.png" to "fruit_24.png". All of
    // them are listed, whichever faces the level uses.
    for (int i = 1; i <= kFruits; ++i) out.push_back("fruit_" + std::to_string(i) + ".png");
    return out;
}

// After the results a player may go on to another level or back to the map, so the list holds the
// results' own pictures, the start dialog's and everything for the map, with its pages and the
// daily bonus.
std::vector<std::string> ScreenPictures::levelEnd() {
    std::vector<std::string> out;
    add(out, kEnd);
    addNation(out, kEndNation);
    append(out, startDialog());
    add(out, kMap);
    addNation(out, kMapNation);
    append(out, DailyBonusLayer::loadingPictures());
    append(out, mapPages());
    return out;
}

// Begins with the board's pictures, which are needed first, and then adds those for the level's
// end, so this one list reaches from the first frame of play to the screens that follow it.
std::vector<std::string> ScreenPictures::levelStart() {
    std::vector<std::string> out = board();
    append(out, levelEnd());
    return out;
}

// The map itself names these, as it knows which pages it opens on; `kMap` holds only what the
// pages have in common.
std::vector<std::string> ScreenPictures::mapPages() {
    return GameFrontLayer::openingPagePictures();
}
