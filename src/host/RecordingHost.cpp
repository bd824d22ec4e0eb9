/*
 * Takes the place of the host application by registering one handler for each key in HostTable. A
 * handler appends its call to calls_ and answers with a value set beforehand, which the query
 * methods then report on. The handlers capture this object, so the destructor unregisters them by
 * the same keys.
 */
#include "host/RecordingHost.h"

#include "host/HostTable.h"

#include <algorithm>

using tw::HostRuntime;
using tw::HostValue;

RecordingHost::RecordingHost() {
    for (const HostMethodKey& m : HostTable::all()) {
        std::string name = m.name;
        HostRuntime::instance().registerStaticMethod(
            m.classPath, m.name, m.signature, [this, name](const std::vector<HostValue>& args) {
                calls_.push_back(Call{name, args});
                // Compares a std::string with a C string, so the text counts and not the pointer.
                if (name == HostTable::kGetVideoADPlayStatus.name) return videoStatus_;
                if (name == HostTable::kHandleGooglePlayMessage.name ||
                    name == HostTable::kHandleAdsMessage.name)
                    return intResult_;
                // Methods that return nothing to the game end here as well, since the handler must
                // return a value.
                return 0;
            });
    }
}

RecordingHost::~RecordingHost() {
    for (const HostMethodKey& m : HostTable::all())
        HostRuntime::instance().unregisterStaticMethod(m.classPath, m.name, m.signature);
}

std::string RecordingHost::Call::text() const {
    std::string s = method;
    for (const HostValue& v : args) {
        s += ' ';
        // An argument is handled as an int or else as a string; std::get would throw for a third
        // type.
        if (const int* i = std::get_if<int>(&v))
            s += std::to_string(*i);
        else
            s += std::get<std::string>(v);
    }
    return s;
}

std::vector<std::string> RecordingHost::callTexts() const {
    std::vector<std::string> out;
    out.reserve(calls_.size());
    for (const Call& c : calls_) out.push_back(c.text());
    return out;
}

int RecordingHost::count(const std::string& method) const {
    // The name must match exactly, including case.
    return static_cast<int>(
        std::count_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.method == method; }));
}
