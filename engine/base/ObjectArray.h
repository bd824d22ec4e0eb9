#pragma once
// An ordered array that retains its elements.

#include "engine/base/Ref.h"

#include <vector>

namespace tw {

class ObjectArray : public Ref {
public:
    static ObjectArray* create();
    ~ObjectArray() override;

    std::size_t count() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    /// nullptr when the index is out of range.
    Ref* objectAtIndex(std::size_t i) const { return i < items_.size() ? items_[i] : nullptr; }
    void addObject(Ref* obj);
    void insertObject(Ref* obj, std::size_t index);
    void removeObjectAtIndex(std::size_t i);
    /// Removes the first occurrence.
    void removeObject(Ref* obj);
    void removeAllObjects();
    bool containsObject(Ref* obj) const;
    /// Index of the first occurrence, or -1.
    long indexOfObject(Ref* obj) const;
    void exchangeObjectAtIndex(std::size_t i, std::size_t j);

    std::vector<Ref*>::const_iterator begin() const { return items_.begin(); }
    std::vector<Ref*>::const_iterator end() const { return items_.end(); }
    const std::vector<Ref*>& data() const { return items_; }

private:
    template <class U, class... A> friend U* createWith(A&&...);
    ObjectArray() = default;
    bool init() { return true; }
    std::vector<Ref*> items_;
};

} // namespace tw
