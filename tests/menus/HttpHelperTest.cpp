// The response-to-text helper shared by the screens that talk to a server.

#include "menus/HttpHelper.h"

#include "engine/base/Log.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One response and what the helper must make of it. When haveResponse is false the helper gets a
// null pointer, and succeed, code, body and error are not used.
struct HelperCase {
    const char* name;
    bool haveResponse;
    bool succeed;
    long code;
    const char* body;
    const char* error;
    const char* expected;
    // The exact lines expected, in order; empty means that nothing may be logged.
    std::vector<std::string> logs;
};

} // namespace

TEST(HttpHelperTest, OnlyASuccessfulResponseYieldsItsBody) {
    const HelperCase cases[] = {
        {"success", true, true, 200, "1700000000", "", "1700000000", {}},
        {"empty success", true, true, 200, "", "", "", {}},
        {"no response", false, false, 0, "", "", "", {"---*** response null ***---"}},
        {"error status keeps its body out",
         true,
         false,
         404,
         "not found",
         "HTTP 404",
         "",
         {"---*** response failed ***---", "---*** error buffer: HTTP 404 ***---"}},
        {"transfer failed",
         true,
         false,
         0,
         "",
         "connection refused",
         "",
         {"---*** response failed ***---", "---*** error buffer: connection refused ***---"}},
    };
    std::vector<std::string> lines;
    // The sink collects log lines for comparison and stderr stays quiet meanwhile. Both settings
    // are global and the sink refers to the local vector, so they are put back before the test
    // ends.
    tw::setLogToStderr(false);
    auto previous = tw::setLogSink([&](const std::string& l) { lines.push_back(l); });
    for (const HelperCase& c : cases) {
        SCOPED_TRACE(c.name);
        lines.clear();
        tw::RefPtr<tw::HttpRequest> request(new tw::HttpRequest());
        request->release(); // the RefPtr holds the only reference
        tw::HttpResponse* response = nullptr;
        // Declared outside the block below so that the response lives until the helper has been
        // called. It stays empty in the null case.
        tw::RefPtr<tw::HttpResponse> holder;
        if (c.haveResponse) {
            response = new tw::HttpResponse(request.get());
            holder = response;
            // The new object starts with one reference and the holder adds another; dropping the
            // first leaves the holder as sole owner.
            response->release();
            response->setSucceed(c.succeed);
            response->setResponseCode(c.code);
            std::string body = c.body;
            response->setResponseData(std::vector<uint8_t>(body.begin(), body.end()));
            response->setErrorBuffer(c.error);
        }
        EXPECT_EQ(HttpHelper::translateDataToSrting(response), c.expected);
        // Comparing the whole list also fails on extra lines, so a success, even with an empty
        // body, must log nothing.
        EXPECT_EQ(lines, c.logs);
    }
    tw::setLogSink(previous);
    tw::setLogToStderr(true);
}
