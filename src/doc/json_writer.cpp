#include "doc/json_writer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "base/utf8.h"

namespace tavorline {

namespace {

// Decimal forms of 0..255 for byte lists: up to three digits and the length.
struct ByteDigits {
    std::array<char, 4> text{};
    std::uint8_t length = 0;
};

constexpr std::array<ByteDigits, 256> make_byte_digits() {
    std::array<ByteDigits, 256> table{};
    for (int value = 0; value < 256; ++value) {
        ByteDigits& entry = table[static_cast<std::size_t>(value)];
        if (value >= 100) {
            entry.text = {static_cast<char>('0' + value / 100), static_cast<char>('0' + value / 10 % 10),
                          static_cast<char>('0' + value % 10), 0};
            entry.length = 3;
        } else if (value >= 10) {
            entry.text = {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10), 0, 0};
            entry.length = 2;
        } else {
            entry.text = {static_cast<char>('0' + value), 0, 0, 0};
            entry.length = 1;
        }
    }
    return table;
}

constexpr std::array<ByteDigits, 256> kByteDigits = make_byte_digits();

// Bytes that cannot stand as they are inside a JSON string.
constexpr std::array<bool, 256> make_escape_table() {
    std::array<bool, 256> table{};
    for (int c = 0; c < 0x20; ++c) table[static_cast<std::size_t>(c)] = true;
    table['"'] = true;
    table['\\'] = true;
    return table;
}

constexpr std::array<bool, 256> kNeedsEscape = make_escape_table();

void append_escaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::size_t run_start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (!kNeedsEscape[byte]) continue;
        out.append(text.data() + run_start, i - run_start);
        run_start = i + 1;
        switch (byte) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case 0x08: out.append("\\b"); break;
        case 0x09: out.append("\\t"); break;
        case 0x0A: out.append("\\n"); break;
        case 0x0C: out.append("\\f"); break;
        case 0x0D: out.append("\\r"); break;
        default: {
            char escape[6] = {'\\', 'u', '0', '0', kHex[byte >> 4], kHex[byte & 0x0F]};
            out.append(escape, 6);
        }
        }
    }
    out.append(text.data() + run_start, text.size() - run_start);
}

bool has_non_ascii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    }
    return false;
}

}  // namespace

void append_json_float(std::string& out, float value) {
    if (!std::isfinite(value)) {
        out.append("null");
        return;
    }
    if (value == 0.0f) {
        out.append(std::signbit(value) ? "-0.0" : "0.0");
        return;
    }
    // Shortest round-trip digits of the float itself, in the form d.ddde±XX.
    char scientific[32];
    auto converted = std::to_chars(scientific, scientific + sizeof scientific, value,
                                   std::chars_format::scientific);
    const char* cursor = scientific;
    const char* end = converted.ptr;
    char digits[16];
    int digit_count = 0;
    bool negative = *cursor == '-';
    if (negative) ++cursor;
    for (; cursor < end && *cursor != 'e'; ++cursor) {
        if (*cursor != '.') digits[digit_count++] = *cursor;
    }
    int exponent = 0;
    std::from_chars(cursor + (cursor[1] == '+' ? 2 : 1), end, exponent);

    char text[64];
    char* write = text;
    if (negative) *write++ = '-';
    if (exponent >= -6 && exponent <= 12) {
        if (digit_count - 1 <= exponent) {
            std::memcpy(write, digits, static_cast<std::size_t>(digit_count));
            write += digit_count;
            for (int zeros = exponent - digit_count + 1; zeros > 0; --zeros) *write++ = '0';
            *write++ = '.';
            *write++ = '0';
        } else if (exponent >= 0) {
            std::memcpy(write, digits, static_cast<std::size_t>(exponent + 1));
            write += exponent + 1;
            *write++ = '.';
            std::memcpy(write, digits + exponent + 1, static_cast<std::size_t>(digit_count - exponent - 1));
            write += digit_count - exponent - 1;
        } else {
            *write++ = '0';
            *write++ = '.';
            for (int zeros = -exponent - 1; zeros > 0; --zeros) *write++ = '0';
            std::memcpy(write, digits, static_cast<std::size_t>(digit_count));
            write += digit_count;
        }
    } else {
        *write++ = digits[0];
        if (digit_count > 1) {
            *write++ = '.';
            std::memcpy(write, digits + 1, static_cast<std::size_t>(digit_count - 1));
            write += digit_count - 1;
        }
        *write++ = 'e';
        *write++ = exponent > 0 ? '+' : '-';
        write = std::to_chars(write, text + sizeof text, exponent > 0 ? exponent : -exponent).ptr;
    }
    out.append(text, static_cast<std::size_t>(write - text));
}

void append_json_string(std::string& out, std::string_view text) {
    out.push_back('"');
    if (has_non_ascii(text) && !is_valid_utf8(text)) {
        append_escaped(out, utf8_lossy(text));
    } else {
        append_escaped(out, text);
    }
    out.push_back('"');
}

void JsonWriter::key(std::string_view name) {
    separate();
    append_json_string(out_, name);
    out_.push_back(':');
    need_comma_ = false;
}

void JsonWriter::null() {
    separate();
    out_.append("null");
    need_comma_ = true;
}

void JsonWriter::boolean(bool value) {
    separate();
    out_.append(value ? "true" : "false");
    need_comma_ = true;
}

void JsonWriter::unsigned_integer(std::uint64_t value) {
    separate();
    char text[24];
    auto converted = std::to_chars(text, text + sizeof text, value);
    out_.append(text, static_cast<std::size_t>(converted.ptr - text));
    need_comma_ = true;
}

void JsonWriter::f32(float value) {
    separate();
    append_json_float(out_, value);
    need_comma_ = true;
}

void JsonWriter::string(std::string_view text) {
    separate();
    append_json_string(out_, text);
    need_comma_ = true;
}

void JsonWriter::byte_array(std::span<const std::uint8_t> bytes) {
    separate();
    // Room for the widest form ("255," a byte) first, written through a
    // pointer, then cut to what was used.
    std::size_t start = out_.size();
    out_.resize(start + bytes.size() * 4 + 2);
    char* write = out_.data() + start;
    *write++ = '[';
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const ByteDigits& digits = kByteDigits[bytes[i]];
        std::memcpy(write, digits.text.data(), 4);
        write += digits.length;
        *write++ = ',';
    }
    if (!bytes.empty()) --write;
    *write++ = ']';
    out_.resize(static_cast<std::size_t>(write - out_.data()));
    need_comma_ = true;
}

void write_value(JsonWriter& writer, bool value) { writer.boolean(value); }
void write_value(JsonWriter& writer, std::uint8_t value) { writer.unsigned_integer(value); }
void write_value(JsonWriter& writer, std::uint32_t value) { writer.unsigned_integer(value); }
void write_value(JsonWriter& writer, std::uint64_t value) { writer.unsigned_integer(value); }
void write_value(JsonWriter& writer, float value) { writer.f32(value); }
void write_value(JsonWriter& writer, const std::string& value) { writer.string(value); }
void write_value(JsonWriter& writer, const std::vector<std::uint8_t>& bytes) { writer.byte_array(bytes); }

void write_value(JsonWriter& writer, Vec2f value) {
    writer.begin_object();
    writer.key("x");
    writer.f32(value.x);
    writer.key("y");
    writer.f32(value.y);
    writer.end_object();
}

void write_value(JsonWriter& writer, Rgba value) {
    writer.begin_array();
    writer.unsigned_integer(value.r);
    writer.unsigned_integer(value.g);
    writer.unsigned_integer(value.b);
    writer.unsigned_integer(value.a);
    writer.end_array();
}

}  // namespace tavorline
