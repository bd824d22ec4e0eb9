/*
 * Wraps SDL calls for startup and shutdown, folders and dialogs. Paths from SDL are copied and
 * released at once, so callers get ordinary strings with nothing to free. start() belongs before
 * any SDL initialisation, since it tells SDL that the program supplies its own main.
 */
#include "engine/backend/sdl/SdlPlatform.h"

#include "engine/platform/MessageBox.h"

#include <SDL.h>

namespace tw {
namespace sdlplatform {

void start() {
    SDL_SetMainReady();
}

void quit() {
    SDL_Quit();
}

namespace {
// Takes over a path SDL allocated.
std::string taken(char* path) {
    // SDL returns null on failure, which callers see as an empty string.
    if (!path) return {};
    std::string s = path;
    SDL_free(path);
    return s;
}
} // namespace

std::string userDataFolder(const char* org, const char* app) {
    return taken(SDL_GetPrefPath(org, app));
}

std::string programFolder() {
    return taken(SDL_GetBasePath());
}

bool askYesNo(const std::string& title, const std::string& question, bool& yes, std::string& error) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
    };
    SDL_MessageBoxData box{};
    box.flags = SDL_MESSAGEBOX_INFORMATION;
    box.window = SDL_GetKeyboardFocus();
    box.title = title.c_str();
    box.message = question.c_str();
    box.numbuttons = 2;
    box.buttons = buttons;
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Closing the dialog without a button leaves -1, which counts as no; the return value tells
    // only whether the dialog could be shown.
    yes = pressed == 1;
    return true;
}

} // namespace sdlplatform

void installSdlMessageBox() {
    setMessageBoxHandler([](const std::string& text, const std::string& title) {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr);
    });
}

void uninstallSdlMessageBox() {
    setMessageBoxHandler({});
}

} // namespace tw
