#pragma once

// Copy-on-write holding for the document model. Copies of a document, page,
// layer or object share everything under them; a change copies only the
// part it writes, so every copy still behaves as a value of its own.
//
// `Shared<T>`: a value behind a reference count, never null.
//   - `get()`, `*` and `->` read it (`const T&`).
//   - `write()` returns the one writable reference: it first copies the value
//     when any other holder shares it.
//   - `==` is true at once for the same value, else compares the values.
//
// `ObjectList` (a layer's objects, a group's children, a symbol's objects):
// reads like a `const std::vector<Obj>` — `size()`, `empty()`, `[i]`,
// `front()`, `back()` and range-for all give `const Obj&`, also on a list
// that is not const, so an accidental write does not compile.
//   - Structural edits are members: `push_back`, `insert`, `erase`,
//     `pop_back`, `clear`, `reserve`, `swap_items`, `replace`. They copy the
//     handles they move when the list is shared, never the objects.
//   - `write(i)` is the one way to change an object: it unshares the list and
//     that object and returns `Obj&`.
//   - `handle(i)` (or an iterator's `handle()`) is the object's `Shared<Obj>`:
//     `push_back`, `insert` and `replace` take one, so objects move between
//     lists, or are cloned, without being copied.
//   - Copying a list costs one reference count; changing one object of a list
//     of n copies about n / 64 chunk references and 64 object references.
//
// The rule that keeps copies apart: take a writable reference (`write()`,
// `write(i)`) only after the copies that must not see the
// change exist — after `push_history`, after storing a snapshot — and do not
// keep it across such a copy. A reference taken before would write into the
// object the copy now shares.

#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace tavorline {

template <class T>
class Shared {
public:
    Shared() : value_(empty_value()) {}
    Shared(T value) : value_(std::make_shared<T>(std::move(value))) {}  // NOLINT: a value converts implicitly
    // A container value from its elements: `PixelBuffer pixels = {255, 0, 0, 255};`.
    template <class U = T>
        requires requires { typename U::value_type; }
    Shared(std::initializer_list<typename U::value_type> elements) : value_(std::make_shared<T>(elements)) {}
    Shared(const Shared&) = default;
    Shared& operator=(const Shared&) = default;
    // A moved-from handle holds the default value, so it stays readable.
    Shared(Shared&& other) noexcept : value_(std::exchange(other.value_, empty_value())) {}
    Shared& operator=(Shared&& other) noexcept {
        if (this != &other) value_ = std::exchange(other.value_, empty_value());
        return *this;
    }

    const T& get() const { return *value_; }
    const T& operator*() const { return *value_; }
    const T* operator->() const { return value_.get(); }

    // The value, copied first when another holder shares it.
    T& write() {
        if (value_.use_count() != 1) value_ = std::make_shared<T>(*value_);
        // Every value is made by make_shared<T> of a non-const T, so writing
        // the one unshared value is sound.
        return const_cast<T&>(*value_);
    }

    // True when both handles hold the very same value.
    bool shares_with(const Shared& other) const { return value_ == other.value_; }

    friend bool operator==(const Shared& a, const Shared& b) {
        return a.value_ == b.value_ || *a.value_ == *b.value_;
    }

private:
    // One default value per type, shared by every default handle.
    static const std::shared_ptr<const T>& empty_value() {
        static const std::shared_ptr<const T> empty = std::make_shared<T>();
        return empty;
    }

    std::shared_ptr<const T> value_;
};

struct Obj;

class ObjectList {
public:
    using Handle = Shared<Obj>;
    using value_type = Obj;
    using size_type = std::size_t;

    // Handles are held in shared chunks of this many (the last one may hold
    // fewer): copying a list copies one reference, changing one object copies
    // the list of chunks and one chunk, so the cost does not grow with the
    // page's size.
    static constexpr std::size_t kChunkSize = 64;
    using Chunk = std::vector<Handle>;
    using Chunks = std::vector<Shared<Chunk>>;

    // Random access over the objects, read-only.
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using iterator_concept = std::random_access_iterator_tag;
        using value_type = Obj;
        using difference_type = std::ptrdiff_t;
        using pointer = const Obj*;
        using reference = const Obj&;

        const_iterator() = default;
        const_iterator(const Chunks* chunks, std::size_t index) : chunks_(chunks), index_(index) {}

        const Obj& operator*() const { return handle().get(); }
        const Obj* operator->() const { return &handle().get(); }
        const Obj& operator[](difference_type n) const { return *(*this + n); }
        const_iterator& operator++() { ++index_; return *this; }
        const_iterator operator++(int) { return const_iterator(chunks_, index_++); }
        const_iterator& operator--() { --index_; return *this; }
        const_iterator operator--(int) { return const_iterator(chunks_, index_--); }
        const_iterator& operator+=(difference_type n) { index_ += static_cast<std::size_t>(n); return *this; }
        const_iterator& operator-=(difference_type n) { index_ -= static_cast<std::size_t>(n); return *this; }
        friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
        friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
        friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(const_iterator a, const_iterator b) {
            return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
        }
        friend bool operator==(const_iterator a, const_iterator b) { return a.index_ == b.index_; }
        friend auto operator<=>(const_iterator a, const_iterator b) { return a.index_ <=> b.index_; }

        // The handle the iterator stands on, and its index in the list.
        const Handle& handle() const { return (*(*chunks_)[index_ / kChunkSize])[index_ % kChunkSize]; }
        std::size_t index() const { return index_; }

    private:
        const Chunks* chunks_ = nullptr;
        std::size_t index_ = 0;
    };
    using iterator = const_iterator;

    ObjectList() = default;
    ObjectList(std::initializer_list<Obj> objects);
    ObjectList(std::vector<Obj> objects);  // NOLINT: a vector of objects converts implicitly
    explicit ObjectList(std::vector<Handle> handles);

    // ---- Reading ----
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const Obj& operator[](std::size_t i) const { return handle(i).get(); }
    const Obj& at(std::size_t i) const;
    const Obj& front() const { return handle(0).get(); }
    const Obj& back() const { return handle(size_ - 1).get(); }
    const_iterator begin() const { return const_iterator(&chunks_.get(), 0); }
    const_iterator end() const { return const_iterator(&chunks_.get(), size_); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    // The handle of the object at i: pushing or inserting it elsewhere shares
    // the object instead of copying it.
    const Handle& handle(std::size_t i) const { return (*(*chunks_)[i / kChunkSize])[i % kChunkSize]; }

    // ---- Writing ----
    // The object at i, unshared with every copy of the list and of the object.
    Obj& write(std::size_t i) { return write_handle(i).write(); }

    void push_back(Obj object);
    void push_back(Handle object);
    const_iterator insert(const_iterator at, Obj object);
    const_iterator insert(const_iterator at, Handle object);
    const_iterator erase(const_iterator at);
    const_iterator erase(const_iterator first, const_iterator last);
    void pop_back() { erase(end() - 1); }
    void clear();
    void reserve(std::size_t count);
    // Exchanges the objects at a and b.
    void swap_items(std::size_t a, std::size_t b);
    // Puts a new object at i in place of the old one.
    void replace(std::size_t i, Obj object);
    void replace(std::size_t i, Handle object);

    bool shares_with(const ObjectList& other) const { return chunks_.shares_with(other.chunks_); }

    friend bool operator==(const ObjectList& a, const ObjectList& b);

private:
    Handle& write_handle(std::size_t i) { return chunks_.write()[i / kChunkSize].write()[i % kChunkSize]; }
    // Replaces the handles from `from` on with `tail`, keeping the chunks before it.
    void rebuild_from(std::size_t from, std::vector<Handle> tail);
    std::vector<Handle> handles_from(std::size_t from) const;

    // Every chunk holds kChunkSize handles except the last, which holds at
    // least one; an empty list has no chunk.
    Shared<Chunks> chunks_;
    std::size_t size_ = 0;
};

}  // namespace tavorline
