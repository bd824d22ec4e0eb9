/*
 * Keeps the process-wide backend table, created on first use, and the latest constructed
 * Application until that object is destroyed.
 */
#include "engine/platform/Backends.h"
#include "engine/platform/Application.h"

namespace tw {

Backends& backends() {
    static Backends b;
    return b;
}

namespace {
Application* g_app = nullptr;
}

Application::Application() {
    g_app = this;
}
Application::~Application() {
    if (g_app == this) g_app = nullptr;
}
Application* Application::instance() {
    return g_app;
}

} // namespace tw
