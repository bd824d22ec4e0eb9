/*
 * Implements an array and a dictionary that retain each object they store and release it on
 * removal or destruction. The dictionary keeps its entries in a vector in insertion order and
 * searches it linearly while small; from kIndexFrom entries on, two maps lead from string and int
 * keys to vector positions and must be kept in step with it. Removal takes an object out of the
 * storage before releasing it, because the release may destroy it and run code that comes back to
 * the container.
 */
#include "engine/base/Boxed.h"
#include "engine/base/Dictionary.h"
#include "engine/base/ObjectArray.h"

#include <algorithm>

namespace tw {

template class Boxed<int>;
template class Boxed<float>;
template class Boxed<bool>;
template class Boxed<std::string>;

ObjectArray* ObjectArray::create() {
    return createWith<ObjectArray>();
}

ObjectArray::~ObjectArray() {
    removeAllObjects();
}

void ObjectArray::addObject(Ref* obj) {
    if (!obj) return;
    obj->retain();
    items_.push_back(obj);
}

void ObjectArray::insertObject(Ref* obj, std::size_t index) {
    if (!obj) return;
    obj->retain();
    // An index past the end appends: 10 in an array of 3 inserts at 3.
    items_.insert(items_.begin() + static_cast<long>(std::min(index, items_.size())), obj);
}

void ObjectArray::removeObjectAtIndex(std::size_t i) {
    if (i >= items_.size()) return;
    Ref* obj = items_[i];
    items_.erase(items_.begin() + static_cast<long>(i));
    obj->release();
}

// Removes the first occurrence only; an object added twice stays in once.
void ObjectArray::removeObject(Ref* obj) {
    long i = indexOfObject(obj);
    if (i >= 0) removeObjectAtIndex(static_cast<std::size_t>(i));
}

void ObjectArray::removeAllObjects() {
    std::vector<Ref*> old;
    // Emptied before the releases, so code they trigger sees an empty array and cannot disturb the
    // loop.
    old.swap(items_);
    for (Ref* o : old) o->release();
}

bool ObjectArray::containsObject(Ref* obj) const {
    return indexOfObject(obj) >= 0;
}

// Compares pointers, not contents: two boxes with equal values are different objects.
long ObjectArray::indexOfObject(Ref* obj) const {
    auto it = std::find(items_.begin(), items_.end(), obj);
    return it == items_.end() ? -1 : static_cast<long>(it - items_.begin());
}

void ObjectArray::exchangeObjectAtIndex(std::size_t i, std::size_t j) {
    if (i < items_.size() && j < items_.size()) std::swap(items_[i], items_[j]);
}

Dictionary* Dictionary::create() {
    return createWith<Dictionary>();
}

Dictionary::~Dictionary() {
    removeAllObjects();
}

// String and int keys are separate, so "5" and 5 can both be present.
long Dictionary::find(const std::string& key) const {
    if (indexed_) {
        auto it = strIndex_.find(key);
        return it == strIndex_.end() ? -1 : static_cast<long>(it->second);
    }
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (!entries_[i].key.isInt && entries_[i].key.strKey == key) return static_cast<long>(i);
    return -1;
}

long Dictionary::find(int key) const {
    if (indexed_) {
        auto it = intIndex_.find(key);
        return it == intIndex_.end() ? -1 : static_cast<long>(it->second);
    }
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].key.isInt && entries_[i].key.intKey == key) return static_cast<long>(i);
    return -1;
}

void Dictionary::buildIndex() {
    strIndex_.clear();
    intIndex_.clear();
    // Falling below kIndexFrom after a removal switches back to the linear search, with both maps
    // left empty.
    indexed_ = entries_.size() >= kIndexFrom;
    if (!indexed_) return;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].key.isInt)
            intIndex_[entries_[i].key.intKey] = i;
        else
            strIndex_[entries_[i].key.strKey] = i;
    }
}

void Dictionary::setAt(Ref* obj, Key key) {
    if (!obj) return;
    // Retained before the old value is released, so storing the same object again under its key
    // cannot destroy it in between.
    obj->retain();
    long at = key.isInt ? find(key.intKey) : find(key.strKey);
    if (at >= 0) {
        Ref* old = entries_[static_cast<std::size_t>(at)].value;
        // A replaced value keeps the key's place in the order.
        entries_[static_cast<std::size_t>(at)].value = obj;
        old->release();
        return;
    }
    // The size before the push is the new entry's position. The maps must be filled first, since
    // the push moves the key away.
    if (indexed_) {
        if (key.isInt)
            intIndex_[key.intKey] = entries_.size();
        else
            strIndex_[key.strKey] = entries_.size();
    }
    entries_.push_back({std::move(key), obj});
    if (!indexed_ && entries_.size() >= kIndexFrom) buildIndex();
}

void Dictionary::setObject(Ref* obj, const std::string& key) {
    setAt(obj, Key{false, 0, key});
}
void Dictionary::setObject(Ref* obj, int key) {
    setAt(obj, Key{true, key, {}});
}

// The pointer is returned without a retain, so a caller that needs the object after its entry is
// replaced or removed must retain it.
Ref* Dictionary::objectForKey(const std::string& key) const {
    long at = find(key);
    return at < 0 ? nullptr : entries_[static_cast<std::size_t>(at)].value;
}

Ref* Dictionary::objectForKey(int key) const {
    long at = find(key);
    return at < 0 ? nullptr : entries_[static_cast<std::size_t>(at)].value;
}

// Each removal rebuilds the whole index once the dictionary is large enough to have one, so its
// cost grows with the number of entries.
void Dictionary::eraseAt(std::size_t index) {
    Ref* old = entries_[index].value;
    entries_.erase(entries_.begin() + static_cast<long>(index));
    buildIndex(); // later entries moved down by one
    old->release();
}

void Dictionary::removeObjectForKey(const std::string& key) {
    long at = find(key);
    if (at >= 0) eraseAt(static_cast<std::size_t>(at));
}

void Dictionary::removeObjectForKey(int key) {
    long at = find(key);
    if (at >= 0) eraseAt(static_cast<std::size_t>(at));
}

void Dictionary::removeAllObjects() {
    std::vector<Entry> old;
    old.swap(entries_);
    strIndex_.clear();
    intIndex_.clear();
    indexed_ = false;
    for (auto& e : old) e.value->release();
}

// Int keys are left out; allIntKeys lists those. The order is that of first insertion.
std::vector<std::string> Dictionary::allKeys() const {
    std::vector<std::string> keys;
    for (const auto& e : entries_)
        if (!e.key.isInt) keys.push_back(e.key.strKey);
    return keys;
}

std::vector<int> Dictionary::allIntKeys() const {
    std::vector<int> keys;
    for (const auto& e : entries_)
        if (e.key.isInt) keys.push_back(e.key.intKey);
    return keys;
}

} // namespace tw
