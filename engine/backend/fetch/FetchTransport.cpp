/*
 * Starts HTTP GETs through the browser and reports each outcome to a call-back. start puts the
 * call-back in a heap record that travels with the fetch as its user data; onFetchEnd takes the
 * record back, builds the result and calls it. The blocking perform just returns an error.
 */
#include "engine/backend/fetch/FetchTransport.h"

#include "engine/platform/BackendSlot.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace tw {

namespace {

struct PendingFetch {
    std::function<void(HttpTransferResult)> done;
};

// Success and failure alike: a status above 0 means an HTTP answer arrived in full.
void onFetchEnd(emscripten_fetch_t* fetch) {
    // Takes ownership back from the raw pointer that start released, so the record is freed when
    // this function ends.
    std::unique_ptr<PendingFetch> pending(static_cast<PendingFetch*>(fetch->userData));
    HttpTransferResult result;
    result.statusCode = fetch->status;
    // An HTTP error such as 404 also counts as completed and keeps its body; status 0 means no
    // answer came.
    result.completed = fetch->status > 0;
    if (result.completed && fetch->data && fetch->numBytes > 0) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(fetch->data);
        // The bytes are copied because emscripten_fetch_close below frees the fetch and its data.
        result.body.assign(bytes, bytes + fetch->numBytes);
    }
    if (!result.completed) {
        std::string text = fetch->statusText;
        result.error =
            "network error, refused by the browser or timed out" + (text.empty() ? "" : ": " + text);
    }
    emscripten_fetch_close(fetch);
    pending->done(std::move(result));
}

} // namespace

HttpTransferResult FetchTransport::perform(const HttpTransfer&) {
    HttpTransferResult result;
    result.error = "a page cannot wait for a transfer";
    return result;
}

void FetchTransport::start(const HttpTransfer& transfer, std::function<void(HttpTransferResult)> done) {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // One limit in milliseconds for the whole transfer: 10 s to connect and 20 s to read give
    // 30000.
    attr.timeoutMSecs =
        static_cast<unsigned long>(transfer.connectTimeoutSeconds + transfer.readTimeoutSeconds) * 1000;
    // Raw on purpose of the C interface: the record must outlive this call, until onFetchEnd
    // claims it.
    auto* pending = new PendingFetch{std::move(done)};
    attr.userData = pending;
    attr.onsuccess = onFetchEnd;
    attr.onerror = onFetchEnd;
    if (!emscripten_fetch(&attr, transfer.url.c_str())) {
        // No fetch was started, so the record is reclaimed here. done then runs before start
        // returns, and callers must be ready for that.
        std::unique_ptr<PendingFetch> owned(pending);
        HttpTransferResult result;
        result.error = "the browser refused to start the transfer";
        owned->done(std::move(result));
    }
}

namespace {
BackendSlot<FetchTransport, std::shared_ptr<HttpTransport>>& slot() {
    // One slot for the process, shared by install and uninstall.
    static BackendSlot<FetchTransport, std::shared_ptr<HttpTransport>> s(&Backends::http);
    return s;
}
} // namespace

FetchTransport* installFetchTransport() {
    return slot().install();
}

void uninstallFetchTransport() {
    slot().uninstall();
}

} // namespace tw
