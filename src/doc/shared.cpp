#include "doc/shared.h"

#include <utility>

#include "doc/model.h"

namespace tavorline {

namespace {

std::vector<ObjectList::Handle> handles_of(std::vector<Obj> objects) {
    std::vector<ObjectList::Handle> handles;
    handles.reserve(objects.size());
    for (Obj& object : objects) handles.emplace_back(std::move(object));
    return handles;
}

}  // namespace

ObjectList::ObjectList(std::initializer_list<Obj> objects) : ObjectList(std::vector<Obj>(objects)) {}

ObjectList::ObjectList(std::vector<Obj> objects) {
    if (!objects.empty()) items_ = handles_of(std::move(objects));
}

std::vector<Obj> ObjectList::to_vector() const { return std::vector<Obj>(begin(), end()); }

void ObjectList::push_back(Obj object) { items_.write().emplace_back(std::move(object)); }

ObjectList::const_iterator ObjectList::insert(const_iterator at, Obj object) {
    return insert(at, Handle(std::move(object)));
}

ObjectList::const_iterator ObjectList::insert(const_iterator at, Handle object) {
    std::size_t offset = offset_of(at);
    std::vector<Handle>& items = items_.write();
    auto inserted = items.insert(items.begin() + static_cast<std::ptrdiff_t>(offset), std::move(object));
    return const_iterator(inserted);
}

ObjectList::const_iterator ObjectList::erase(const_iterator at) { return erase(at, at + 1); }

ObjectList::const_iterator ObjectList::erase(const_iterator first, const_iterator last) {
    std::size_t from = offset_of(first), to = offset_of(last);
    std::vector<Handle>& items = items_.write();
    auto next = items.erase(items.begin() + static_cast<std::ptrdiff_t>(from),
                            items.begin() + static_cast<std::ptrdiff_t>(to));
    return const_iterator(next);
}

void ObjectList::clear() { items_ = Shared<std::vector<Handle>>(); }

void ObjectList::swap_items(std::size_t a, std::size_t b) {
    std::vector<Handle>& items = items_.write();
    std::swap(items[a], items[b]);
}

void ObjectList::replace(std::size_t i, Obj object) { items_.write()[i] = Handle(std::move(object)); }

bool operator==(const ObjectList& a, const ObjectList& b) {
    // Handles compare their objects only when they hold different ones.
    return a.items_ == b.items_;
}

}  // namespace tavorline
