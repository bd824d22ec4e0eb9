/*
 * Passes message boxes to one replaceable handler shared by the whole process, which writes to the
 * log until another is installed.
 */
#include "engine/platform/MessageBox.h"

#include "engine/base/Log.h"

namespace tw {

namespace {
void logMessageBox(const std::string& text, const std::string& title) {
    logLine("---*** message box [%s]: %s ***---", title.c_str(), text.c_str());
}

MessageBoxHandler& current() {
    static MessageBoxHandler handler = logMessageBox;
    return handler;
}
} // namespace

void messageBox(const std::string& text, const std::string& title) {
    MessageBoxHandler handler = current(); // a copy: the handler may install another
    handler(text, title);
}

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler) {
    MessageBoxHandler old = std::move(current());
    // An empty handler brings back the logging one, so the stored handler can be called without a
    // check.
    current() = handler ? std::move(handler) : MessageBoxHandler(logMessageBox);
    return old;
}

} // namespace tw
