#pragma once

// Streaming JSON writer: appends compact text (no whitespace anywhere) to one
// growing byte buffer, value by value, without building a tree.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "doc/model.h"

namespace tavorline {

class JsonWriter {
public:
    explicit JsonWriter(std::string& out) : out_(out) {}

    void begin_object() { separate(); out_.push_back('{'); need_comma_ = false; }
    void end_object() { out_.push_back('}'); need_comma_ = true; }
    void begin_array() { separate(); out_.push_back('['); need_comma_ = false; }
    void end_array() { out_.push_back(']'); need_comma_ = true; }

    // A key of the current object; the next value written is its value.
    void key(std::string_view name);

    void null();
    void boolean(bool value);
    void unsigned_integer(std::uint64_t value);
    void f32(float value);
    // Text that is not well-formed UTF-8 is written with U+FFFD in place of
    // each malformed byte, so that the text always reads back.
    void string(std::string_view text);
    // A byte list as an array of decimal integers, the bulk of a bitmap.
    void byte_array(std::span<const std::uint8_t> bytes);

    std::string& buffer() { return out_; }

private:
    void separate() {
        if (need_comma_) out_.push_back(',');
    }

    std::string& out_;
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
void write_value(JsonWriter& writer, const std::vector<T>& list) {
    writer.begin_array();
    for (const T& element : list) write_value(writer, element);
    writer.end_array();
}

}  // namespace tavorline
