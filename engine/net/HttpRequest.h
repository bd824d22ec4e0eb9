#pragma once
// One HTTP request for the shared client: the URL, the method, a tag, user data and the
// completion callback with its target.
//
// Lifetime contract: the target of the callback is retained by the request from
// setResponseCallback until the callback has run (or the client drops the request at
// shutdown), so a layer removed from the scene while its request is pending stays valid.
// HttpClient::send retains the request until the callback has run.

#include "engine/base/Ref.h"

#include <functional>
#include <string>
#include <type_traits>

namespace tw {

class HttpClient;
class HttpResponse;

class HttpRequest : public Ref {
public:
    enum class Type { GET };
    using Callback = std::function<void(HttpClient*, HttpResponse*)>;

    HttpRequest() = default;
    /// An autoreleased empty GET request.
    static HttpRequest* create() { return createWith<HttpRequest>(); }
    bool init() { return true; }

    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }
    /// Only GET is supported.
    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }
    /// Kept for logging; a GET sends no body.
    void setRequestData(const std::string& data) { data_ = data; }
    const std::string& getRequestData() const { return data_; }
    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }
    /// An opaque pointer for the caller; never touched by the client.
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    /// Calls (target->*callback)(client, response) on the main thread; retains target until then.
    template <class T> void setResponseCallback(T* target, void (T::*callback)(HttpClient*, HttpResponse*)) {
        static_assert(std::is_base_of_v<Ref, T>, "the callback target must be a Ref");
        if (!target || !callback) {
            setResponseCallback(Callback{});
            return;
        }
        target_ = target;
        callback_ = [target, callback](HttpClient* c, HttpResponse* r) { (target->*callback)(c, r); };
    }
    /// A callback without a target object (nothing is retained).
    void setResponseCallback(Callback callback) {
        target_ = nullptr;
        callback_ = std::move(callback);
    }
    /// The retained target, or null once the callback has run or when there is none.
    Ref* getTarget() const { return target_.get(); }

private:
    friend class HttpClient;
    /// Runs the callback once, then lets go of it and of the target.
    void complete(HttpClient* client, HttpResponse* response);
    /// Lets go of callback and target without calling (shutdown).
    void dropCallback();

    std::string url_;
    Type type_ = Type::GET;
    std::string data_;
    std::string tag_;
    void* userData_ = nullptr;
    RefPtr<Ref> target_;
    Callback callback_;
};

} // namespace tw
