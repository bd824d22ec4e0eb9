/*
 * Reduces a response to its body text, so callers need one test: an empty string covers a null
 * response, a failed one and a success without content.
 */
#include "menus/HttpHelper.h"

#include "engine/base/Log.h"
#include "engine/net/HttpResponse.h"

std::string HttpHelper::translateDataToSrting(tw::HttpResponse* response) {
    if (!response) {
        tw::logLine("---*** response null ***---");
        return std::string();
    }
    if (!response->isSucceed()) {
        tw::logLine("---*** response failed ***---");
        tw::logLine("---*** error buffer: %s ***---", response->getErrorBuffer().c_str());
        return std::string();
    }
    return response->getResponseDataString();
}
