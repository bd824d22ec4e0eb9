/*
 * Runs one blocking HTTP GET per perform call, with a fresh libcurl handle each time. While curl
 * works, it calls back into onBody to collect the data and onProgress to ask whether to stop; both
 * reach the transfer and its result through one TransferState on perform's stack. The outcome is
 * then turned into a status and body, or an error text. The install functions at the end put the
 * transport in the shared backend slot.
 */
#include "engine/backend/curl/CurlTransport.h"

#include "engine/platform/BackendSlot.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>
#include <string>

namespace tw {

namespace {

struct TransferState {
    const HttpTransfer* transfer;
    HttpTransferResult* result;
    bool tooLarge = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* st = static_cast<TransferState*>(user);
    size_t n = size * count;
    std::vector<uint8_t>& body = st->result->body;
    // Counts what has really arrived, as a server need not announce a length. With a cap of 100
    // and 80 bytes held, 20 more are accepted and 21 are refused.
    if (body.size() + n > st->transfer->maxBodyBytes) {
        st->tooLarge = true;
        return 0; // makes curl fail the transfer with a write error
    }
    body.insert(body.end(), data, data + n);
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* st = static_cast<TransferState*>(user);
    // A non-zero return makes curl end the transfer with CURLE_ABORTED_BY_CALLBACK. Without an
    // abort flag the transfer runs on.
    return (st->transfer->abort && st->transfer->abort->load()) ? 1 : 0;
}

} // namespace

CurlTransport::CurlTransport() {
    // Further transports made later skip the global set-up.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpTransferResult CurlTransport::perform(const HttpTransfer& transfer) {
    HttpTransferResult result;
    // The deleter frees the handle on every return path.
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        result.error = "curl_easy_init failed";
        return result;
    }
    TransferState st{&transfer, &result};
    char errbuf[CURL_ERROR_SIZE] = {0};
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, transfer.url.c_str());
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L); // signals and threads do not mix
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, static_cast<long>(transfer.connectTimeoutSeconds));
    // Together with the next option: under 1 byte per second for the whole read time-out counts as
    // a stall. A slow but steady download goes on until the total time-out.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(transfer.readTimeoutSeconds));
    curl_easy_setopt(h, CURLOPT_TIMEOUT, static_cast<long>(transfer.totalTimeoutSeconds()));
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer.maxBodyBytes));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &st);
    // curl leaves the progress callback uncalled unless this is 0, and the abort flag would then
    // go unread.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &st);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, ""); // whatever curl can decode

    CURLcode rc = curl_easy_perform(h);
    if (rc == CURLE_OK) {
        long code = 0;
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &code);
        // Completed means an answer arrived, whatever its status: a 404 ends here too.
        result.completed = true;
        result.statusCode = code;
        return result;
    }
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.statusCode);
    // A failed transfer hands out no partial body; shrink_to_fit asks for the memory back as well.
    result.body.clear();
    result.body.shrink_to_fit();
    // tooLarge is tested first because a stop in onBody reaches rc as a plain write error. The
    // other code is curl's own refusal of an announced size.
    if (st.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        result.error = "response body over " + std::to_string(transfer.maxBodyBytes) + " bytes";
    } else if (rc == CURLE_ABORTED_BY_CALLBACK) {
        result.error = "aborted";
    } else if (rc == CURLE_OPERATION_TIMEDOUT) {
        result.error = std::string("timed out: ") + (errbuf[0] ? errbuf : curl_easy_strerror(rc));
    } else {
        result.error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
    }
    return result;
}

namespace {
BackendSlot<CurlTransport, std::shared_ptr<HttpTransport>>& slot() {
    // A function-local static, so install and uninstall work on the same slot.
    static BackendSlot<CurlTransport, std::shared_ptr<HttpTransport>> s(&Backends::http);
    return s;
}
} // namespace

CurlTransport* installCurlTransport() {
    return slot().install();
}

void uninstallCurlTransport() {
    slot().uninstall();
}

} // namespace tw
