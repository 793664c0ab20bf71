/*
 * Edits object lists held as two levels of shared vectors: a list of chunks, each holding up to 64
 * handles. Appending touches only the last chunk, while inserting and erasing copy out the handles
 * behind the edit point and cut everything from the affected chunk onwards anew. Both routes leave
 * the chunks before the last full, because lookup finds a handle by dividing its index by the
 * chunk size. The element count is stored beside the chunks, so an edit that changes one must
 * change the other.
 */
#include "doc/shared.h"

#include <stdexcept>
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

// The handles cut into full chunks and a last partial one.
ObjectList::Chunks chunks_of(std::vector<ObjectList::Handle>& handles) {
    ObjectList::Chunks chunks;
    // Rounds up: 64 handles need one chunk, 65 need (65 + 63) / 64 = 2, and none need none.
    chunks.reserve((handles.size() + ObjectList::kChunkSize - 1) / ObjectList::kChunkSize);
    for (std::size_t at = 0; at < handles.size(); at += ObjectList::kChunkSize) {
        const std::size_t end = std::min(at + ObjectList::kChunkSize, handles.size());
        ObjectList::Chunk chunk;
        // Full capacity even for a partial chunk leaves room for later appends without
        // reallocating, until the chunk is copied.
        chunk.reserve(ObjectList::kChunkSize);
        for (std::size_t i = at; i < end; ++i) chunk.push_back(std::move(handles[i]));
        chunks.emplace_back(std::move(chunk));
    }
    return chunks;
}

}  // namespace

ObjectList::ObjectList(std::initializer_list<Obj> objects) : ObjectList(std::vector<Obj>(objects)) {}

ObjectList::ObjectList(std::vector<Obj> objects) : ObjectList(handles_of(std::move(objects))) {}

ObjectList::ObjectList(std::vector<Handle> handles) {
    // An empty list keeps the default chunk value that other default lists share.
    if (handles.empty()) return;
    size_ = handles.size();
    chunks_ = chunks_of(handles);
}

const Obj& ObjectList::at(std::size_t i) const {
    if (i >= size_) throw std::out_of_range("ObjectList::at");
    return handle(i).get();
}

void ObjectList::push_back(Obj object) { push_back(Handle(std::move(object))); }

void ObjectList::push_back(Handle object) {
    // Unsharing copies chunk references only; the last chunk is copied separately below, and only
    // if something else still holds it.
    Chunks& chunks = chunks_.write();
    if (chunks.empty() || chunks.back()->size() == kChunkSize) {
        Chunk chunk;
        chunk.reserve(kChunkSize);
        chunk.push_back(std::move(object));
        chunks.emplace_back(std::move(chunk));
    } else {
        chunks.back().write().push_back(std::move(object));
    }
    ++size_;
}

// Needs `from` <= size_, or the subtraction would wrap. The copies share their objects and leave
// the list untouched.
std::vector<ObjectList::Handle> ObjectList::handles_from(std::size_t from) const {
    std::vector<Handle> tail;
    tail.reserve(size_ - from);
    for (std::size_t i = from; i < size_; ++i) tail.push_back(handle(i));
    return tail;
}

void ObjectList::rebuild_from(std::size_t from, std::vector<Handle> tail) {
    // The chunks before the one holding `from` stay as they are (shared);
    // that chunk's first handles are put back in front of the tail.
    const std::size_t kept_chunks = from / kChunkSize;
    // For `from` = 70, one chunk is kept and `first` is 64, so handles 64 to 69 go in front of the
    // tail.
    const std::size_t first = kept_chunks * kChunkSize;
    std::vector<Handle> rest;
    rest.reserve(from - first + tail.size());
    // These handles must be copied out before the resize below drops the chunk they sit in.
    for (std::size_t i = first; i < from; ++i) rest.push_back(handle(i));
    for (Handle& handle : tail) rest.push_back(std::move(handle));
    Chunks& chunks = chunks_.write();
    chunks.resize(kept_chunks);
    Chunks rebuilt = chunks_of(rest);
    for (Shared<Chunk>& chunk : rebuilt) chunks.push_back(std::move(chunk));
    // Moving the handles out of `rest` emptied its elements but not its length, so the count still
    // holds.
    size_ = first + rest.size();
    // This replaces the value `chunks` refers to, so it must stay the last step.
    if (chunks.empty()) chunks_ = Shared<Chunks>();
}

ObjectList::const_iterator ObjectList::insert(const_iterator at, Obj object) {
    return insert(at, Handle(std::move(object)));
}

ObjectList::const_iterator ObjectList::insert(const_iterator at, Handle object) {
    // The index is taken first because the edit may replace the chunk list the iterator points to;
    // the result is built from a fresh begin().
    const std::size_t index = at.index();
    if (index == size_) {
        push_back(std::move(object));
    } else {
        std::vector<Handle> tail = handles_from(index);
        tail.insert(tail.begin(), std::move(object));
        rebuild_from(index, std::move(tail));
    }
    return begin() + static_cast<std::ptrdiff_t>(index);
}

// For pop_back() on an empty list the index wraps to the largest value and `at + 1` wraps to 0, so
// the range counts as empty and nothing changes.
ObjectList::const_iterator ObjectList::erase(const_iterator at) { return erase(at, at + 1); }

ObjectList::const_iterator ObjectList::erase(const_iterator first, const_iterator last) {
    const std::size_t from = first.index(), to = last.index();
    // Erasing 3 to 5 from ten objects passes handles 5 to 9 as the tail and leaves eight.
    if (from < to) rebuild_from(from, to < size_ ? handles_from(to) : std::vector<Handle>{});
    return begin() + static_cast<std::ptrdiff_t>(from);
}

void ObjectList::clear() {
    chunks_ = Shared<Chunks>();
    size_ = 0;
}

void ObjectList::reserve(std::size_t count) {
    chunks_.write().reserve((count + kChunkSize - 1) / kChunkSize);
}

void ObjectList::swap_items(std::size_t a, std::size_t b) {
    if (a == b) return;
    // Holds the first object while its slot is overwritten; only references change places.
    Handle first = handle(a);
    write_handle(a) = handle(b);
    write_handle(b) = std::move(first);
}

void ObjectList::replace(std::size_t i, Obj object) { replace(i, Handle(std::move(object))); }

void ObjectList::replace(std::size_t i, Handle object) { write_handle(i) = std::move(object); }

bool operator==(const ObjectList& a, const ObjectList& b) {
    // Equal sizes imply equal chunk boundaries, so after these two tests one chunk index is valid
    // on both sides.
    if (a.chunks_.shares_with(b.chunks_)) return true;
    if (a.size_ != b.size_) return false;
    // Chunks and handles compare their objects only when they hold different ones.
    const ObjectList::Chunks& left = *a.chunks_;
    const ObjectList::Chunks& right = *b.chunks_;
    for (std::size_t c = 0; c < left.size(); ++c) {
        if (!(left[c] == right[c])) return false;
    }
    return true;
}

}  // namespace tavorline
