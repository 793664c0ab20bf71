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
//     list of handles when it is shared, never the objects.
//   - `write(i)` is the one way to change an object: it unshares the list and
//     that object and returns `Obj&`.
//   - `handles()` and `write_handles()` give the list of `Shared<Obj>` itself,
//     to reorder or move objects between lists without copying them.
//
// The rule that keeps copies apart: take a writable reference (`write()`,
// `write(i)`, `write_handles()`) only after the copies that must not see the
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
        explicit const_iterator(std::vector<Handle>::const_iterator at) : at_(at) {}

        const Obj& operator*() const { return at_->get(); }
        const Obj* operator->() const { return &at_->get(); }
        const Obj& operator[](difference_type n) const { return at_[n].get(); }
        const_iterator& operator++() { ++at_; return *this; }
        const_iterator operator++(int) { return const_iterator(at_++); }
        const_iterator& operator--() { --at_; return *this; }
        const_iterator operator--(int) { return const_iterator(at_--); }
        const_iterator& operator+=(difference_type n) { at_ += n; return *this; }
        const_iterator& operator-=(difference_type n) { at_ -= n; return *this; }
        friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
        friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
        friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(const_iterator a, const_iterator b) { return a.at_ - b.at_; }
        friend bool operator==(const_iterator a, const_iterator b) { return a.at_ == b.at_; }
        friend auto operator<=>(const_iterator a, const_iterator b) { return a.at_ <=> b.at_; }

        // The handle the iterator stands on.
        const Handle& handle() const { return *at_; }

    private:
        std::vector<Handle>::const_iterator at_;
    };
    using iterator = const_iterator;

    ObjectList() = default;
    ObjectList(std::initializer_list<Obj> objects);
    ObjectList(std::vector<Obj> objects);  // NOLINT: a vector of objects converts implicitly
    explicit ObjectList(std::vector<Handle> handles) : items_(std::move(handles)) {}

    // ---- Reading ----
    std::size_t size() const { return items_->size(); }
    bool empty() const { return items_->empty(); }
    const Obj& operator[](std::size_t i) const { return (*items_)[i].get(); }
    const Obj& at(std::size_t i) const { return items_->at(i).get(); }
    const Obj& front() const { return items_->front().get(); }
    const Obj& back() const { return items_->back().get(); }
    const_iterator begin() const { return const_iterator(items_->begin()); }
    const_iterator end() const { return const_iterator(items_->end()); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    const Handle& handle(std::size_t i) const { return (*items_)[i]; }
    const std::vector<Handle>& handles() const { return *items_; }
    // A plain copy of the objects (for code that needs its own vector).
    std::vector<Obj> to_vector() const;

    // ---- Writing ----
    // The object at i, unshared with every copy of the list and of the object.
    Obj& write(std::size_t i) { return items_.write()[i].write(); }
    // The list of handles, unshared (the objects stay shared).
    std::vector<Handle>& write_handles() { return items_.write(); }

    void push_back(Obj object);
    void push_back(Handle object) { items_.write().push_back(std::move(object)); }
    const_iterator insert(const_iterator at, Obj object);
    const_iterator insert(const_iterator at, Handle object);
    const_iterator erase(const_iterator at);
    const_iterator erase(const_iterator first, const_iterator last);
    void pop_back() { items_.write().pop_back(); }
    void clear();
    void reserve(std::size_t count) { items_.write().reserve(count); }
    void swap_items(std::size_t a, std::size_t b);
    // Puts a new object at i in place of the old one.
    void replace(std::size_t i, Obj object);

    bool shares_with(const ObjectList& other) const { return items_.shares_with(other.items_); }

    friend bool operator==(const ObjectList& a, const ObjectList& b);

private:
    std::size_t offset_of(const_iterator at) const { return static_cast<std::size_t>(at - begin()); }

    Shared<std::vector<Handle>> items_;
};

}  // namespace tavorline
