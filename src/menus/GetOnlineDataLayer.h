#pragma once
// A development screen with one button that downloads the level data ("/game.json", plain JSON)
// from a server on the local network and puts it in place of the level data in memory, then shows
// "Success!" or "Failed!" (on the running scene, so it rises over the new map) and returns to the
// level map. Nothing is written to disk.
//
// Lifetime: owned by its parent; a pending request retains the layer until its callback has run,
// so removing the layer while a download is pending is safe. Main thread only.

#include "engine/scene/Layer.h"

#include <string>

namespace tw {
class HttpClient;
class HttpResponse;
class Node;
} // namespace tw

class BaseButton;

class GetOnlineDataLayer : public tw::Layer {
public:
    /// Touch priority of the fetch button: asked before every dialog and the guide.
    static constexpr int kButtonPriority = -4;
    /// Read time-out set on the shared client after each send, in seconds.
    static constexpr int kReadTimeoutSeconds = 15;
    /// Path of the level data on the development server.
    static constexpr const char* kPath = "/game.json";

    /// The full address fetched from the server at `base`: any trailing '/' dropped, then
    /// "/game.json".
    static std::string requestUrl(std::string base);

    /// The fetch button for the development server at `server`, e.g. "http://192.168.1.20:8000" (no
    /// trailing path; empty means no server: every fetch fails); nullptr if init fails.
    static GetOnlineDataLayer* create(const std::string& server);
    /// The server this layer fetches from.
    const std::string& getServer() const { return server_; }
    /// Places the fetch button in the lower right corner of the visible area.
    bool init() override;
    /// The fetch button's callback: sends the request and disables the button until it answers.
    void pressBtn(BaseButton* btn);
    /// Completion of the request (main thread): refreshes the level data from a valid body, shows
    /// the outcome and posts "ChangeLayerMsg" 0 either way.
    void httpCallBack(tw::HttpClient* client, tw::HttpResponse* response);
    /// Parses a downloaded body once and, when it is a level document worth using (a JSON object
    /// listing at least one level), makes it the level data; otherwise logs why and leaves the
    /// level data as it was. True when the levels were replaced.
    static bool replaceLevelData(const std::string& body);
    /// Why a fetch gave no levels, in a line the designer reads under "Failed!": the transfer's
    /// error, or the server's own first line for an error status (the development server says why it
    /// refuses a file), or that the body is no level document.
    static std::string failureReason(tw::HttpResponse* response);
    /// Removes `node` from its parent, if any (action callback).
    void removeNode(tw::Node* node);

    /// The fetch button (owned by the layer).
    BaseButton* getFetchButton() const { return fetchBtn_; }

private:
    std::string server_;
    tw::Size visibleSize_;
    tw::Point visibleOrigin_;
    BaseButton* fetchBtn_ = nullptr;
};
