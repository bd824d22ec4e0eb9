/*
 * Turns each post of the message centre into a Message and answers queries over the stored list.
 * start() gives the centre a static function and this object's address; record() casts the address
 * back, reads the payload into text and typed fields, stores the result and then calls onPost. The
 * queries compare names exactly and keep posting order. Text is made at posting time, so it stays
 * usable after the payload is gone.
 */
#include "support/MessageSpy.h"

#include "common/CellPos.h"

#include "engine/base/Boxed.h"
#include "engine/base/Dictionary.h"
#include "engine/base/ObjectArray.h"
#include "engine/platform/MessageCenter.h"

#include <cstdio>
#include <cstdlib>

int MessageSpy::Message::field(const std::string& key, int otherwise) const {
    auto it = fields.find(key);
    // The empty text needs its own test: strtol would return 0 with `end` at the terminator, and
    // it would pass for a real 0.
    if (it == fields.end() || it->second.empty()) return otherwise;
    char* end = nullptr;
    const long v = std::strtol(it->second.c_str(), &end, 10);
    // The whole text must be a number: "12" gives 12, while "12a", "1.5" and "true" give
    // `otherwise`.
    return *end == '\0' ? static_cast<int>(v) : otherwise;
}

void MessageSpy::start() {
    tw::MessageCenter::instance().setSpy(&MessageSpy::record, this);
    started_ = true;
}

void MessageSpy::stop() {
    // The destructor also calls stop(), so without this flag a spy that was never started would
    // remove another one's hook.
    if (!started_) return;
    tw::MessageCenter::instance().setSpy(nullptr, nullptr);
    started_ = false;
}

std::vector<MessageSpy::Message> MessageSpy::of(const std::string& name) const {
    std::vector<Message> out;
    for (const Message& m : messages_)
        if (m.name == name) out.push_back(m);
    return out;
}

int MessageSpy::count(const std::string& name) const {
    int n = 0;
    for (const Message& m : messages_) n += m.name == name ? 1 : 0;
    return n;
}

std::vector<std::string> MessageSpy::texts(const std::string& name) const {
    std::vector<std::string> out;
    for (const Message& m : messages_)
        if (m.name == name) out.push_back(m.text);
    return out;
}

// Posts without a payload give a null entry, so the result is as long as count(name).
std::vector<tw::Ref*> MessageSpy::payloads(const std::string& name) const {
    std::vector<tw::Ref*> out;
    for (const Message& m : messages_)
        if (m.name == name) out.push_back(m.payload);
    return out;
}

// Posts of this name with another kind of payload are skipped, so the result can be shorter than
// count(name).
std::vector<int> MessageSpy::ints(const std::string& name) const {
    std::vector<int> out;
    for (const Message& m : messages_)
        if (m.name == name && m.number) out.push_back(*m.number);
    return out;
}

std::vector<bool> MessageSpy::flags(const std::string& name) const {
    std::vector<bool> out;
    for (const Message& m : messages_)
        if (m.name == name && m.flag) out.push_back(*m.flag);
    return out;
}

// A null payload fails every cast below and ends as the empty text. Arrays and dictionaries call
// this again for each member, so nested ones are written out in full.
std::string MessageSpy::textOf(tw::Ref* payload) {
    if (auto* i = dynamic_cast<tw::BoxedInt*>(payload)) return std::to_string(i->getValue());
    if (auto* b = dynamic_cast<tw::BoxedBool*>(payload)) return b->getValue() ? "true" : "false";
    if (auto* s = dynamic_cast<tw::BoxedString*>(payload)) return s->getValue();
    if (auto* c = dynamic_cast<tw::Boxed<CellPos>*>(payload)) return c->getValue().toString();
    if (auto* f = dynamic_cast<tw::BoxedFloat*>(payload)) {
        char buf[32];
        // %g keeps six significant digits and drops trailing zeros: 2.0 reads "2", just like the
        // int 2.
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f->getValue()));
        return buf;
    }
    if (auto* a = dynamic_cast<tw::ObjectArray*>(payload)) {
        std::string out = "[";
        for (tw::Ref* e : *a) out += (out.size() > 1 ? ", " : "") + textOf(e);
        return out + "]";
    }
    if (auto* d = dynamic_cast<tw::Dictionary*>(payload)) {
        std::string out = "{";
        // Text keys are written without quotes, so key 1 with 5 and key "lv" with 3 give "{1: 5,
        // lv: 3}".
        for (const auto& e : d->entries())
            out += (out.size() > 1 ? ", " : "") +
                   (e.key.isInt ? std::to_string(e.key.intKey) : e.key.strKey) + ": " + textOf(e.value);
        return out + "}";
    }
    return std::string(); // no payload, or an object known by its address only
}

void MessageSpy::record(void* self, const std::string& name, tw::Ref* payload) {
    auto* spy = static_cast<MessageSpy*>(self);
    Message m;
    m.name = name;
    m.payload = payload;
    m.text = textOf(payload);
    if (auto* i = dynamic_cast<tw::BoxedInt*>(payload)) m.number = i->getValue();
    if (auto* b = dynamic_cast<tw::BoxedBool*>(payload)) m.flag = b->getValue();
    if (auto* a = dynamic_cast<tw::ObjectArray*>(payload))
        for (tw::Ref* e : *a) m.items.push_back(textOf(e));
    // Integer keys are left out of `fields`, but they do appear in `text`.
    if (auto* d = dynamic_cast<tw::Dictionary*>(payload))
        for (const auto& e : d->entries())
            if (!e.key.isInt) m.fields[e.key.strKey] = textOf(e.value);
    // Stored before the callback, so onPost already finds this post through count() and of(), and
    // posts it makes itself come later in the list.
    spy->messages_.push_back(m);
    if (spy->onPost) spy->onPost(m); // a copy: the callback may post again
}
