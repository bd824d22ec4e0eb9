#pragma once
// The HTTP client's transport in the browser, on emscripten's fetch: asynchronous GETs that the
// page's event loop finishes on the main thread. The browser follows redirects itself; the
// connect and read time-outs together bound the whole transfer; the client caps the body.

#include "engine/net/HttpTransport.h"

namespace tw {

class FetchTransport : public HttpTransport {
public:
    /// A page cannot block on a transfer: always a failed result.
    HttpTransferResult perform(const HttpTransfer& transfer) override;
    bool isAsynchronous() const override { return true; }
    void start(const HttpTransfer& transfer, std::function<void(HttpTransferResult)> done) override;
};

/// Installs a FetchTransport as the HTTP client's transport, backends().http (the web host).
FetchTransport* installFetchTransport();
/// Uninstalls it (if it is still the installed one) and lets it go once no transfer uses it.
void uninstallFetchTransport();

} // namespace tw
