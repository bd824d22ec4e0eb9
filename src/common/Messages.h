#pragma once
// Names of every message posted on the message centre. Posters and handlers use these constants,
// never string literals, so a typo is a compile error. Payload and wiring are noted per name.

namespace msg {

// ---- game scene ----

/// none; every button after a click -> the top-level scene plays the click sound.
inline constexpr const char* BaseButtonSoundEffect = "BASE_BUTTON_SOUND_EFFECT";
/// none; the title screen's start area -> the scene shows the level map and the item counters.
inline constexpr const char* FirstLayer = "FirstLayerMsg";
/// none; the level start dialog as it opens -> the scene gets the board's pictures ready before play.
inline constexpr const char* StartDialogShown = "StartDialogShownMsg";
/// BoxedInt 0 level map, 1 board -> the scene swaps its content holder (the editor scene has its own
/// listener).
inline constexpr const char* ChangeLayer = "ChangeLayerMsg";
/// none; start-up code when the application goes to the background -> the HUD.
inline constexpr const char* EnterBackground = "EnterBackgroundMsg";
/// BoxedInt 0; a tile when a touch begins on it -> every tile clears its revealed flag.
inline constexpr const char* Touch = "TouchMsg";
/// sender: the touched tile -> the board (selection) and every tile.
inline constexpr const char* LinkSprite = "LinkSpriteMsg";
/// none; tiles on a selection, the board at each refresh deal -> every tile removes its hint ring.
inline constexpr const char* Reflesh = "RefleshMsg";
/// Boxed<CellPos> of the touched tile; the board on level 1 -> the new-player guide.
inline constexpr const char* TouchPosition = "TouchPositionMsg";
/// ObjectArray of Boxed<CellPos> cells (first tile, corners, second tile); the board after a pair ->
/// the path lightning, which draws between their pixel centres.
inline constexpr const char* KeyPoint = "KeyPointMsg";
/// Dictionary {"type", "gnp"}; a tile when removed or uncovered -> the board effects layer.
inline constexpr const char* Effect = "EffectMsg";
/// none; a tile as its removal, bonus, bomb or ice-break animation starts (LinkSprite::runLinkAction)
/// -> the board's dead-board check, which runs 0.5 s after the last such post.
inline constexpr const char* CheckIsLink = "CheckIsLinkMsg";
/// BoxedInt 0 start, 1 resume, 2 pause, 3 no fruit tile left, 4 no pair can ever form (lost) -> the
/// HUD's level clock.
inline constexpr const char* GameStatus = "GameStatusMsg";
/// none; the HUD when 3 seconds remain -> the board's time-up overlay.
inline constexpr const char* LastThreeSec = "LastThreeSecMsg";
/// BoxedInt 1 freeze begins, 2 about to end, 0 over; the HUD -> the board's freeze overlay.
inline constexpr const char* UseTimeItems = "UseTimeItemsMsg";
/// BoxedInt 1 bomb, 2 find, 3 refresh; the HUD -> the board carries out the item.
inline constexpr const char* Props = "PropsMsg";
/// Dictionary {"starTime1", "starTime2", "starTime3", "remainTime", "time"}; the HUD -> the board, the guide.
inline constexpr const char* GameOver = "GameOverMsg";
/// none; the guide's text box after advancing the step -> the new-player guide.
inline constexpr const char* NewPlayerGuideStep = "NewPlayerGuideStepMsg";
/// BoxedBool show/hide -> the item counters overlay.
inline constexpr const char* ShowItemsLayer = "ShowItemsLayerMsg";
/// none; after a purchase, an item use or an award -> the item counters reload from the save data.
inline constexpr const char* RefleshItems = "RefleshItemsMsg";
/// Dictionary {"type" 1..5, "count"}; the daily bonus per claimed day -> the item counters count up.
inline constexpr const char* RefleshItemsPlus = "RefleshItemsPlusMsg";
/// none; nothing in the library posts it -> the rewarded video watcher removes itself.
inline constexpr const char* RemovePlayVideoADCallBck = "RemovePlayVideoADCallBckMsg";

// ---- editor scene ----

/// sender: the touched editor cell -> the board editor applies its brush.
inline constexpr const char* TouchSprite = "TouchSpriteMsg";
/// Dictionary: the palette entry plus "layerType" -> the board editor sets its brush.
inline constexpr const char* SelectLayer = "SelectLayerMsg";
/// none; the editor dialog's confirm button -> the board editor writes the level.
inline constexpr const char* SaveData = "SaveDataMsg";
/// sender: the pressed radio button -> every radio button of the placement group.
inline constexpr const char* ToolsLayerRadioBtn = "ToolsLayerRadioBtnMsg";

} // namespace msg
