#pragma once
// The outcome of one HttpRequest, handed to its callback on the main thread.
//
// Lifetime contract: the response retains its request; the client releases the response
// after the callback returns, so a callback that keeps it must retain it.

#include "engine/base/Ref.h"
#include "engine/net/HttpRequest.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tw {

class HttpResponse : public Ref {
public:
    explicit HttpResponse(HttpRequest* request) : request_(request) {}

    /// The request this answers.
    HttpRequest* getHttpRequest() const { return request_.get(); }
    /// True when a response with a 2xx status arrived in full, within the size cap.
    bool isSucceed() const { return succeed_; }
    /// The HTTP status, or 0 when no response arrived.
    long getResponseCode() const { return code_; }
    /// The body bytes as received (also for an error status; empty when the transfer failed).
    const std::vector<uint8_t>& getResponseData() const { return data_; }
    /// The body as text.
    std::string getResponseDataString() const { return std::string(data_.begin(), data_.end()); }
    /// Why the request failed; empty on success.
    const std::string& getErrorBuffer() const { return error_; }

    void setSucceed(bool ok) { succeed_ = ok; }
    void setResponseCode(long code) { code_ = code; }
    void setResponseData(std::vector<uint8_t> data) { data_ = std::move(data); }
    void setErrorBuffer(const std::string& text) { error_ = text; }

private:
    RefPtr<HttpRequest> request_;
    bool succeed_ = false;
    long code_ = 0;
    std::vector<uint8_t> data_;
    std::string error_;
};

} // namespace tw
