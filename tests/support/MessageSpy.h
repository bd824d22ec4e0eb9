#pragma once
// The tests' one message spy: while started it writes down every post of the message centre (through
// its spy hook, before delivery) with the payload read into text, and answers what was posted under
// a name, in posting order.

#include <climits>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tw {
class Ref;
}

class MessageSpy {
public:
    /// One post as the spy saw it.
    struct Message {
        std::string name;
        /// The payload as text: "" for none, an int, float or string as printed, a bool as
        /// "true"/"false", an array as "[a, b]", a dictionary as "{key: value, ...}" in its order.
        std::string text;
        /// The payload itself, not retained: compare it, or read it while its owner keeps it.
        tw::Ref* payload = nullptr;
        std::optional<int> number;                 ///< a BoxedInt payload
        std::optional<bool> flag;                  ///< a BoxedBool payload
        std::vector<std::string> items;            ///< an ObjectArray payload: each element as text
        std::map<std::string, std::string> fields; ///< a Dictionary payload: each text-keyed member as text

        /// A dictionary member as an int; `otherwise` when absent or not a number.
        int field(const std::string& key, int otherwise = INT_MIN) const;
    };

    MessageSpy() = default;
    MessageSpy(const MessageSpy&) = delete;
    MessageSpy& operator=(const MessageSpy&) = delete;
    ~MessageSpy() { stop(); }

    /// Installs the spy on the message centre (one spy at a time); stop() or destruction removes it.
    void start();
    void stop();
    void clear() { messages_.clear(); }

    /// Every post so far, oldest first.
    const std::vector<Message>& all() const { return messages_; }
    /// The posts of `name`, oldest first.
    std::vector<Message> of(const std::string& name) const;
    int count(const std::string& name) const;
    /// The payload texts, payloads, int payloads and bool payloads of the posts of `name`.
    std::vector<std::string> texts(const std::string& name) const;
    std::vector<tw::Ref*> payloads(const std::string& name) const;
    std::vector<int> ints(const std::string& name) const;
    std::vector<bool> flags(const std::string& name) const;

    /// Called with each post as it is written down, before the subscribers hear it: for what only
    /// the moment of posting shows.
    std::function<void(const Message&)> onPost;

    /// A payload as text, as in Message::text.
    static std::string textOf(tw::Ref* payload);

private:
    static void record(void* self, const std::string& name, tw::Ref* payload);
    std::vector<Message> messages_;
    bool started_ = false;
};
