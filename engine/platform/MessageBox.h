#pragma once
// The modal system message box. The engine core cannot show a window itself, so the host
// installs a handler (the SDL host shows an SDL message box); until then the text is logged.
// Main thread only.

#include <functional>
#include <string>

namespace tw {

/// Shows `text` under `title` and returns when the player has closed it.
using MessageBoxHandler = std::function<void(const std::string& text, const std::string& title)>;

/// Shows a modal message box through the installed handler.
void messageBox(const std::string& text, const std::string& title);
/// Installs `handler` (an empty one restores the logging default); returns the previous one.
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);

} // namespace tw
