#pragma once
// The bridge to the host application's static methods, in the manner of a JNI environment:
// a host registers callables under (class path, method name, signature); the game looks one up,
// calls it with ints and host strings, and frees the local references it made. A method that
// was never registered cannot be looked up, so the game skips the call.
//
// Signatures are JNI-style text: "()V", "(I)V", "()I",
// "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V". Only int (I) and String
// arguments and void (V) or int (I) results are supported. Main thread only.
//
// Lifetime contract: every HostRef handed out (a looked-up class, a new string) is a local
// reference that stays valid until deleteLocalRef; liveLocalRefs() counts them so tests can
// check that none leak.

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace tw {

/// An object of the host runtime (a class or a string) seen through a local reference.
struct HostObject;
using HostRef = HostObject*;

/// One argument as the game passes it: an int or a host string.
using HostArg = std::variant<int, HostRef>;
/// One argument as the host's callable receives it (strings already read out).
using HostValue = std::variant<int, std::string>;
/// A host's static method: gets the arguments in order, returns the int result (ignored for V).
using HostMethod = std::function<int(const std::vector<HostValue>& args)>;

class HostRuntime;

/// The result of a lookup. classID is a local reference: free it with deleteLocalRef.
struct HostMethodInfo {
    HostRuntime* env = nullptr;
    HostRef classID = nullptr;
    int methodID = -1;
};

class HostRuntime {
public:
    static HostRuntime& instance();

    // --- host side ---
    /// Registers (or replaces) the static method `name` with `signature` on `classPath`.
    /// False when the signature is malformed or uses types other than I and String.
    bool registerStaticMethod(const std::string& classPath, const std::string& name,
                              const std::string& signature, HostMethod method);
    /// Removes one method; later lookups of it fail.
    void unregisterStaticMethod(const std::string& classPath, const std::string& name,
                                const std::string& signature);
    /// Removes every method.
    void unregisterAll();

    // --- game side ---
    /// Finds the method; on success fills `info` (with a new local reference to the class) and
    /// returns true. A missing method returns false without a log line and creates no reference.
    static bool getStaticMethodInfo(HostMethodInfo& info, const std::string& classPath,
                                    const std::string& name, const std::string& signature);
    /// Calls a method whose result is V. Arguments that do not match the signature: log line, no call.
    void callStaticVoidMethod(const HostMethodInfo& info, const std::vector<HostArg>& args = {});
    /// Calls a method whose result is I; 0 when the call cannot be made.
    int callStaticIntMethod(const HostMethodInfo& info, const std::vector<HostArg>& args = {});

    /// A new host string holding `text` (UTF-8), as a local reference.
    HostRef newStringUTF(const std::string& text);
    /// The text of a live host string ("" for anything else).
    std::string getStringUTFChars(HostRef ref) const;
    /// Frees a local reference; null is ignored, an unknown or freed one gets a log line.
    void deleteLocalRef(HostRef ref);
    /// Local references made and not freed yet.
    std::size_t liveLocalRefs() const { return live_.size(); }

private:
    HostRuntime() = default;
    struct Method {
        std::string key;
        std::string signature;
        std::vector<char> params; // 'I' or 'S'
        char result;              // 'V' or 'I'
        HostMethod fn;
    };
    static bool parseSignature(const std::string& sig, std::vector<char>& params, char& result);
    static std::string keyOf(const std::string& classPath, const std::string& name, const std::string& sig);
    HostRef newRef(bool isClass, const std::string& text);
    bool invoke(const HostMethodInfo& info, const std::vector<HostArg>& args, char result, int& out);

    std::map<std::string, int> ids_;                      // key -> method id
    std::vector<Method> methods_;                         // by id; an unregistered one has an empty fn
    std::map<HostRef, std::unique_ptr<HostObject>> live_; // the live local references
};

} // namespace tw
