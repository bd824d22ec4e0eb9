#pragma once
// The HTTP client's transport on libcurl: GET over http and https, redirects only to http and
// https, connect time-out, a read time-out as "no data for N seconds", a body size cap, and an
// abort flag polled from the progress callback so shutdown never waits on a stuck server.

#include "engine/net/HttpTransport.h"

namespace tw {

class CurlTransport : public HttpTransport {
public:
    /// libcurl's global state must be set up once on the main thread before any transfer.
    CurlTransport();
    HttpTransferResult perform(const HttpTransfer& transfer) override;
};

/// Installs a CurlTransport as the HTTP client's transport, backends().http (hosts and tests).
CurlTransport* installCurlTransport();
/// Uninstalls it (if it is still the installed one) and lets it go once no transfer uses it.
void uninstallCurlTransport();

} // namespace tw
