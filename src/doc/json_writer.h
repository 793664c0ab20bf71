#pragma once

// Streaming JSON writer: appends compact text (no whitespace anywhere) to one
// growing byte buffer, value by value, without building a tree.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "doc/model.h"

namespace tavorline {

class JsonWriter {
public:
    // Appends to `out`. The writer works in spare room at the end of the
    // buffer: the text stands complete in `out` once the writer is destroyed
    // or `flush` was called.
    explicit JsonWriter(std::string& out) : text_(&out), used_(out.size()) { attach(); }
    // The same for a byte buffer, such as a file being put together, so that
    // the text is written in place instead of being copied in afterwards.
    explicit JsonWriter(std::vector<std::uint8_t>& out) : bytes_(&out), used_(out.size()) { attach(); }
    ~JsonWriter() { flush(); }
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    void begin_object() { put_separated('{'); need_comma_ = false; }
    void end_object() { put('}'); need_comma_ = true; }
    void begin_array() { put_separated('['); need_comma_ = false; }
    void end_array() { put(']'); need_comma_ = true; }

    // A key of the current object; the next value written is its value.
    void key(std::string_view name);
    // The same for a name that needs no escaping (printable ASCII without
    // quote or backslash), such as the field names of record tables.
    void plain_key(std::string_view name);

    void null();
    void boolean(bool value);
    void unsigned_integer(std::uint64_t value);
    void f32(float value);
    // Text that is not well-formed UTF-8 is written with U+FFFD in place of
    // each malformed byte, so that the text always reads back.
    void string(std::string_view text);
    // A byte list as an array of decimal integers, the bulk of a bitmap.
    void byte_array(std::span<const std::uint8_t> bytes);
    // One value that another writer wrote, put in as it stands (a document
    // written once to learn its length is not written again).
    void written_value(std::string_view text);

    // Cuts `out` to the text written so far.
    void flush() { resize_buffer(used_); }
    // Length of the text written so far, `out`'s prior content included.
    std::size_t size() const { return used_; }

private:
    // At least `bytes` of room after the text; returns where to write.
    char* room(std::size_t bytes) {
        if (capacity_ - used_ < bytes) grow(bytes);
        return data_ + used_;
    }
    void grow(std::size_t bytes);
    void attach();
    void resize_buffer(std::size_t size);
    void commit(const char* end) { used_ = static_cast<std::size_t>(end - data_); }
    char* separated_room(std::size_t bytes) {
        char* write = room(bytes + 1);
        if (need_comma_) *write++ = ',';
        return write;
    }
    void put(char c) { *room(1) = c; ++used_; }
    void put_separated(char c) {
        char* write = separated_room(1);
        *write++ = c;
        commit(write);
    }

    // One of the two buffers; `data_` and `capacity_` describe it.
    std::string* text_ = nullptr;
    std::vector<std::uint8_t>* bytes_ = nullptr;
    char* data_ = nullptr;
    std::size_t capacity_ = 0;
    std::size_t used_;
    bool need_comma_ = false;
};

// The shortest decimal that reads back as the same 32-bit float, in plain
// notation for powers of ten from -6 to 12 (always with a point), otherwise
// scientific ("1e+13", "1.5e-7"); `null` for NaN and infinities.
void append_json_float(std::string& out, float value);

// A JSON string: quote and backslash escaped with a backslash, \b \t \n \f \r
// for those control bytes, \u00xx for the other bytes below 0x20; nothing else.
void append_json_string(std::string& out, std::string_view text);

void write_value(JsonWriter& writer, bool value);
void write_value(JsonWriter& writer, std::uint8_t value);
void write_value(JsonWriter& writer, std::uint32_t value);
void write_value(JsonWriter& writer, std::uint64_t value);
void write_value(JsonWriter& writer, float value);
void write_value(JsonWriter& writer, const std::string& value);
void write_value(JsonWriter& writer, const std::vector<std::uint8_t>& bytes);
// `Vec2f` as the object of `x` then `y`; `Rgba` as its four stored bytes.
void write_value(JsonWriter& writer, Vec2f value);
void write_value(JsonWriter& writer, Rgba value);

template <class T>
void write_value(JsonWriter& writer, const std::optional<T>& value) {
    if (value) {
        write_value(writer, *value);
    } else {
        writer.null();
    }
}

template <class T>
void write_value(JsonWriter& writer, const Shared<T>& value) {
    write_value(writer, value.get());
}

template <class T>
void write_value(JsonWriter& writer, const std::vector<T>& list) {
    writer.begin_array();
    for (const T& element : list) write_value(writer, element);
    writer.end_array();
}

}  // namespace tavorline
