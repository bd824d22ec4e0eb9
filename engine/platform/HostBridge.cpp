/*
 * Keeps a table of host callables and a set of live reference objects, and lets the game call the
 * former with the latter. Registration parses the signature once and files the callable under a
 * numeric id; a lookup turns class path, name and signature into that id plus a fresh class
 * reference. Both call methods go through one checked path, which compares the arguments with the
 * parsed signature, reads strings out of their references and only then runs the callable. Ids
 * index the method table directly, so slots are emptied or replaced but never removed.
 */
#include "engine/platform/HostBridge.h"

#include "engine/base/Log.h"

namespace tw {

// The address of this object is the reference the game holds, so it lives on the heap and must not
// move while the reference is live.
struct HostObject {
    bool isClass;
    std::string text; // class path or string content
};

HostRuntime& HostRuntime::instance() {
    static HostRuntime runtime;
    return runtime;
}

// The signature is part of the key, so overloads of one name are separate entries: "a/B", "run"
// and "(I)V" give "a/B.run(I)V".
std::string HostRuntime::keyOf(const std::string& classPath, const std::string& name,
                               const std::string& sig) {
    return classPath + "." + name + sig;
}

// Walks the parameter list one type at a time. For "(I)V", params becomes {'I'}, i stops at 2 on
// the bracket, 2 + 2 equals the length 4, and the result is 'V'. After a false return, params may
// hold the types read so far.
bool HostRuntime::parseSignature(const std::string& sig, std::vector<char>& params, char& result) {
    params.clear();
    static const std::string kString = "Ljava/lang/String;";
    if (sig.empty() || sig[0] != '(') return false;
    std::size_t i = 1;
    while (i < sig.size() && sig[i] != ')') {
        if (sig[i] == 'I') {
            params.push_back('I');
            ++i;
        } else if (sig.compare(i, kString.size(), kString) == 0) {
            params.push_back('S');
            i += kString.size();
        } else {
            return false;
        }
    }
    // This also rejects a missing bracket: "(I" ends the loop with i = 2, and 4 is not the length
    // 2.
    if (i + 2 != sig.size()) return false; // ")" and exactly one result letter
    result = sig[i + 1];
    return result == 'V' || result == 'I';
}

bool HostRuntime::registerStaticMethod(const std::string& classPath, const std::string& name,
                                       const std::string& signature, HostMethod method) {
    Method m;
    if (!method || !parseSignature(signature, m.params, m.result)) {
        logLine("---*** host bridge: cannot register %s.%s%s ***---", classPath.c_str(), name.c_str(),
                signature.c_str());
        return false;
    }
    m.key = keyOf(classPath, name, signature);
    m.signature = signature;
    m.fn = std::move(method);
    auto it = ids_.find(m.key);
    if (it != ids_.end()) {
        // Replacing in place keeps the id, so a HostMethodInfo looked up earlier reaches the new
        // callable.
        methods_[static_cast<std::size_t>(it->second)] = std::move(m);
    } else {
        ids_[m.key] = static_cast<int>(methods_.size());
        methods_.push_back(std::move(m));
    }
    return true;
}

// Registering the same key again later takes a new slot, so infos looked up before the removal
// stay dead and need a fresh lookup.
void HostRuntime::unregisterStaticMethod(const std::string& classPath, const std::string& name,
                                         const std::string& signature) {
    auto it = ids_.find(keyOf(classPath, name, signature));
    if (it == ids_.end()) return;
    methods_[static_cast<std::size_t>(it->second)].fn = nullptr; // ids stay stable
    ids_.erase(it);
}

void HostRuntime::unregisterAll() {
    for (Method& m : methods_) m.fn = nullptr;
    ids_.clear();
}

bool HostRuntime::getStaticMethodInfo(HostMethodInfo& info, const std::string& classPath,
                                      const std::string& name, const std::string& signature) {
    // Clearing first means a failed lookup leaves a null env and id -1, never values from an
    // earlier lookup.
    info = HostMethodInfo{};
    HostRuntime& rt = instance();
    auto it = rt.ids_.find(keyOf(classPath, name, signature));
    if (it == rt.ids_.end()) return false;
    info.env = &rt;
    info.classID = rt.newRef(true, classPath);
    info.methodID = it->second;
    return true;
}

HostRef HostRuntime::newRef(bool isClass, const std::string& text) {
    auto obj = std::make_unique<HostObject>(HostObject{isClass, text});
    HostRef ref = obj.get();
    live_.emplace(ref, std::move(obj));
    return ref;
}

HostRef HostRuntime::newStringUTF(const std::string& text) {
    return newRef(false, text);
}

std::string HostRuntime::getStringUTFChars(HostRef ref) const {
    auto it = live_.find(ref);
    return (it != live_.end() && !it->second->isClass) ? it->second->text : std::string();
}

void HostRuntime::deleteLocalRef(HostRef ref) {
    if (!ref) return;
    if (live_.erase(ref) == 0) logLine("---*** host bridge: deleteLocalRef of an unknown reference ***---");
}

// Returns false with out at 0 when the call is refused; the callable runs only after every
// argument has passed its check.
bool HostRuntime::invoke(const HostMethodInfo& info, const std::vector<HostArg>& args, char result,
                         int& out) {
    out = 0;
    if (info.env != this || info.methodID < 0 || static_cast<std::size_t>(info.methodID) >= methods_.size()) {
        logLine("---*** host bridge: call without a looked-up method ***---");
        return false;
    }
    const Method& m = methods_[static_cast<std::size_t>(info.methodID)];
    if (!m.fn) return false; // unregistered since the lookup: skipped like a missing method
    const char* what = nullptr;
    std::vector<HostValue> values;
    if (m.result != result)
        what = "wrong result type";
    else if (args.size() != m.params.size())
        what = "wrong number of arguments";
    // The test of what comes first because a wrong argument count would otherwise index past the
    // end of params.
    for (std::size_t i = 0; !what && i < args.size(); ++i) {
        if (m.params[i] == 'I') {
            if (const int* v = std::get_if<int>(&args[i]))
                values.emplace_back(*v);
            else
                what = "an int argument expected";
        } else {
            const HostRef* r = std::get_if<HostRef>(&args[i]);
            // Only the pointer value is looked up, so a null or freed reference is refused without
            // being dereferenced.
            auto it = r ? live_.find(*r) : live_.end();
            if (it != live_.end() && !it->second->isClass)
                values.emplace_back(it->second->text);
            else
                what = "a live string argument expected";
        }
    }
    if (what) {
        logLine("---*** host bridge: %s for %s ***---", what, m.key.c_str());
        return false;
    }
    HostMethod fn = m.fn; // the method may register others, which can move the table
    out = fn(values);
    return true;
}

void HostRuntime::callStaticVoidMethod(const HostMethodInfo& info, const std::vector<HostArg>& args) {
    int ignored = 0;
    invoke(info, args, 'V', ignored);
}

// A refused call and a method that returns 0 look the same to the caller.
int HostRuntime::callStaticIntMethod(const HostMethodInfo& info, const std::vector<HostArg>& args) {
    int out = 0;
    return invoke(info, args, 'I', out) ? out : 0;
}

} // namespace tw
