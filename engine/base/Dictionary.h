#pragma once
// A map keyed by text or by int that retains its values and enumerates keys in insertion order.

#include "engine/base/Ref.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace tw {

class Dictionary : public Ref {
public:
    struct Key {
        bool isInt = false;
        int intKey = 0;
        std::string strKey;
    };

    static Dictionary* create();
    ~Dictionary() override;

    std::size_t count() const { return entries_.size(); }
    /// Makes room for `n` entries (a hint; nothing changes otherwise).
    void reserve(std::size_t n) { entries_.reserve(n); }
    /// Replaces an existing value in place (its position in the order stays).
    void setObject(Ref* obj, const std::string& key);
    void setObject(Ref* obj, int key);
    Ref* objectForKey(const std::string& key) const;
    Ref* objectForKey(int key) const;
    void removeObjectForKey(const std::string& key);
    void removeObjectForKey(int key);
    void removeAllObjects();

    /// Text keys in insertion order.
    std::vector<std::string> allKeys() const;
    /// Int keys in insertion order.
    std::vector<int> allIntKeys() const;

    struct Entry {
        Key key;
        Ref* value;
    };
    /// Every entry in insertion order.
    const std::vector<Entry>& entries() const { return entries_; }

private:
    template <class U, class... A> friend U* createWith(A&&...);
    Dictionary() = default;
    bool init() { return true; }
    // Small dictionaries (most of a level document) are searched in place; larger ones get hash indices.
    static constexpr std::size_t kIndexFrom = 12;
    void setAt(Ref* obj, Key key);
    void eraseAt(std::size_t index);
    long find(const std::string& key) const;
    long find(int key) const;
    void buildIndex();
    std::vector<Entry> entries_;
    bool indexed_ = false;
    std::unordered_map<std::string, std::size_t> strIndex_;
    std::unordered_map<int, std::size_t> intIndex_;
};

} // namespace tw
