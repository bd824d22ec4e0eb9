#include "engine/net/HttpRequest.h"

namespace tw {

void HttpRequest::complete(HttpClient* client, HttpResponse* response) {
    // Move both out first: the callback may reuse this request, and the target must stay
    // alive for the whole call even if the callback drops the last other reference.
    Callback cb = std::move(callback_);
    callback_ = nullptr;
    RefPtr<Ref> keep = std::move(target_);
    if (cb) cb(client, response);
}

void HttpRequest::dropCallback() {
    callback_ = nullptr;
    target_ = nullptr;
}

} // namespace tw
