#pragma once
// Turns an HTTP client response into the text the screens that talk to a server work with.

#include <string>

namespace tw {
class HttpResponse;
}

class HttpHelper {
public:
    /// The body of a successful response; empty (with a log line) when there is none or it failed.
    static std::string translateDataToSrting(tw::HttpResponse* response);
};
