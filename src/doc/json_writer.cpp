/*
 * Formats JSON values straight into spare bytes at the end of one growing buffer. A writer call
 * asks `separated_room` for the worst-case size of its value, which also puts a due comma, writes
 * through the raw pointer and hands the end to `commit`. The float and string formatters take and
 * return such a pointer, so the two `append_json_` functions share them without a writer.
 * `need_comma_` links the calls: a key clears it so that its value follows the colon, and a
 * finished value sets it.
 */
#include "doc/json_writer.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "base/utf8.h"

namespace tavorline {

namespace {

// Decimal forms of 0..255 for byte lists: up to three digits and the length.
struct ByteDigits {
    // Four bytes wide though three suffice, so that a copy can have a fixed size of 4 and then
    // advance by `length`.
    std::array<char, 4> text{};
    std::uint8_t length = 0;
};

constexpr std::array<ByteDigits, 256> make_byte_digits() {
    std::array<ByteDigits, 256> table{};
    for (int value = 0; value < 256; ++value) {
        ByteDigits& entry = table[static_cast<std::size_t>(value)];
        // For 207 the digits are 207 / 100 = 2, 207 / 10 % 10 = 0 and 207 % 10 = 7.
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
    // Bytes from 0x80 up stay false, so UTF-8 sequences are copied unchanged.
    for (int c = 0; c < 0x20; ++c) table[static_cast<std::size_t>(c)] = true;
    table['"'] = true;
    table['\\'] = true;
    return table;
}

constexpr std::array<bool, 256> kNeedsEscape = make_escape_table();

// Writes the escaped bytes; needs room for 6 bytes a byte at most.
char* put_escaped(char* write, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::size_t run_start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto byte = static_cast<unsigned char>(text[i]);
        if (!kNeedsEscape[byte]) continue;
        std::memcpy(write, text.data() + run_start, i - run_start);
        write += i - run_start;
        run_start = i + 1;
        *write++ = '\\';
        switch (byte) {
        case '"': *write++ = '"'; break;
        case '\\': *write++ = '\\'; break;
        case 0x08: *write++ = 'b'; break;
        case 0x09: *write++ = 't'; break;
        case 0x0A: *write++ = 'n'; break;
        case 0x0C: *write++ = 'f'; break;
        case 0x0D: *write++ = 'r'; break;
        default:
            *write++ = 'u';
            *write++ = '0';
            *write++ = '0';
            *write++ = kHex[byte >> 4];
            *write++ = kHex[byte & 0x0F];
        }
    }
    std::memcpy(write, text.data() + run_start, text.size() - run_start);
    return write + (text.size() - run_start);
}

bool has_non_ascii(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    }
    return false;
}

// Enough for the longest forms: nine digits with exponent -6 take 17 bytes with sign, "0." and
// five zeros.
constexpr std::size_t kFloatRoom = 24;

// Writes the float by the rule of `append_json_float`; needs kFloatRoom bytes.
char* put_float(char* write, float value) {
    if (!std::isfinite(value)) {
        std::memcpy(write, "null", 4);
        return write + 4;
    }
    // Zero is handled before the whole-number branch because a cast to integer would lose the sign
    // of -0.0.
    if (value == 0.0f) {
        if (std::signbit(value)) *write++ = '-';
        std::memcpy(write, "0.0", 3);
        return write + 3;
    }
    // Whole numbers below 2^24 (most coordinates) are their own shortest
    // digits; the plain form puts back the trailing zeros and ".0".
    if (value > -16777216.0f && value < 16777216.0f &&
        value == static_cast<float>(static_cast<std::int32_t>(value))) {
        write = std::to_chars(write, write + 12, static_cast<std::int32_t>(value)).ptr;
        *write++ = '.';
        *write++ = '0';
        return write;
    }
    // Shortest round-trip digits of the float itself, in the form d.ddde±XX.
    char scientific[32];
    // The result is not checked for failure: a float needs at most nine significant digits, so
    // sign, point and exponent fit easily in 32 bytes, and the digits alone in `digits`.
    auto converted = std::to_chars(scientific, scientific + sizeof scientific, value,
                                   std::chars_format::scientific);
    const char* cursor = scientific;
    const char* end = converted.ptr;
    char digits[16];
    int digit_count = 0;
    if (*cursor == '-') {
        *write++ = '-';
        ++cursor;
    }
    // Gathers the digits without the point and leaves `cursor` on the 'e': 1.2345e+02 gives
    // "12345".
    for (; cursor < end && *cursor != 'e'; ++cursor) {
        if (*cursor != '.') digits[digit_count++] = *cursor;
    }
    int exponent = 0;
    // `from_chars` accepts a minus but no plus, so a plus is skipped along with the 'e'.
    std::from_chars(cursor + (cursor[1] == '+' ? 2 : 1), end, exponent);

    if (exponent >= -6 && exponent <= 12) {
        // All digits lie before the point: 1.5e+08 has two digits and exponent 8, so seven zeros
        // follow "15", giving 150000000.0.
        if (digit_count - 1 <= exponent) {
            std::memcpy(write, digits, static_cast<std::size_t>(digit_count));
            write += digit_count;
            for (int zeros = exponent - digit_count + 1; zeros > 0; --zeros) *write++ = '0';
            *write++ = '.';
            *write++ = '0';
        } else if (exponent >= 0) {
            // The point falls inside the digits: "12345" with exponent 2 splits after three digits
            // into 123.45.
            std::memcpy(write, digits, static_cast<std::size_t>(exponent + 1));
            write += exponent + 1;
            *write++ = '.';
            std::memcpy(write, digits + exponent + 1, static_cast<std::size_t>(digit_count - exponent - 1));
            write += digit_count - exponent - 1;
        } else {
            *write++ = '0';
            *write++ = '.';
            // The point comes before all digits: 1.25e-03 needs 3 - 1 = 2 zeros, giving 0.00125.
            for (int zeros = -exponent - 1; zeros > 0; --zeros) *write++ = '0';
            std::memcpy(write, digits, static_cast<std::size_t>(digit_count));
            write += digit_count;
        }
        return write;
    }
    *write++ = digits[0];
    // A single digit stands without a point, as in 1e+13.
    if (digit_count > 1) {
        *write++ = '.';
        std::memcpy(write, digits + 1, static_cast<std::size_t>(digit_count - 1));
        write += digit_count - 1;
    }
    *write++ = 'e';
    *write++ = exponent > 0 ? '+' : '-';
    // The exponent is never 0 here, and writing it anew drops the padding zero: 1.5e-07 becomes
    // 1.5e-7.
    return std::to_chars(write, write + 4, exponent > 0 ? exponent : -exponent).ptr;
}

// Writes the quoted string; needs 6 bytes a byte of `text` and 2 more.
char* put_string(char* write, std::string_view text) {
    *write++ = '"';
    write = put_escaped(write, text);
    *write++ = '"';
    return write;
}

// The text as it is written: malformed UTF-8 replaced by U+FFFD (three bytes
// for each malformed byte), so the room needed may grow.
std::string_view writable_text(std::string_view text, std::string& replacement) {
    if (!has_non_ascii(text) || is_valid_utf8(text)) return text;
    replacement = utf8_lossy(text);
    return replacement;
}

}  // namespace

void append_json_float(std::string& out, float value) {
    char text[kFloatRoom];
    out.append(text, static_cast<std::size_t>(put_float(text, value) - text));
}

// Grows `out` to the worst case, writes in place, then cuts it to the real end. `text` must not
// view `out`, because the first resize may move its bytes.
void append_json_string(std::string& out, std::string_view text) {
    std::string replacement;
    std::string_view shown = writable_text(text, replacement);
    std::size_t start = out.size();
    out.resize(start + shown.size() * 6 + 2);
    char* end = put_string(out.data() + start, shown);
    out.resize(static_cast<std::size_t>(end - out.data()));
}

// Refreshes the cached pointer and size from whichever buffer was given to the constructor.
// `capacity_` is the buffer's current size, not its reserved memory, so all bytes below it may be
// written.
void JsonWriter::attach() {
    if (text_) {
        data_ = text_->data();
        capacity_ = text_->size();
    } else {
        data_ = reinterpret_cast<char*>(bytes_->data());
        capacity_ = bytes_->size();
    }
}

// Resizing may move the bytes, so `data_` is taken again at once; pointers obtained earlier from
// `room` are then stale.
void JsonWriter::resize_buffer(std::size_t size) {
    if (text_) {
        text_->resize(size);
    } else {
        bytes_->resize(size);
    }
    attach();
}

// Doubling keeps repeated growth cheap; the second term covers an empty buffer and a request
// larger than the doubled size.
void JsonWriter::grow(std::size_t bytes) { resize_buffer(std::max(capacity_ * 2, used_ + bytes + 4096)); }

void JsonWriter::key(std::string_view name) {
    std::string replacement;
    std::string_view shown = writable_text(name, replacement);
    // Six bytes for each byte of the name at worst, plus two quotes and the colon.
    char* write = separated_room(shown.size() * 6 + 3);
    write = put_string(write, shown);
    *write++ = ':';
    commit(write);
    need_comma_ = false;
}

// Copies the name unescaped and unchecked, so a quote or control byte in it would break the
// output.
void JsonWriter::plain_key(std::string_view name) {
    char* write = separated_room(name.size() + 3);
    *write++ = '"';
    std::memcpy(write, name.data(), name.size());
    write += name.size();
    *write++ = '"';
    *write++ = ':';
    commit(write);
    need_comma_ = false;
}

void JsonWriter::null() {
    char* write = separated_room(4);
    std::memcpy(write, "null", 4);
    commit(write + 4);
    need_comma_ = true;
}

void JsonWriter::boolean(bool value) {
    char* write = separated_room(5);
    if (value) {
        std::memcpy(write, "true", 4);
        write += 4;
    } else {
        std::memcpy(write, "false", 5);
        write += 5;
    }
    commit(write);
    need_comma_ = true;
}

void JsonWriter::unsigned_integer(std::uint64_t value) {
    // The largest 64-bit value, 18446744073709551615, has 20 digits.
    char* write = separated_room(20);
    if (value < 256) {
        const ByteDigits& digits = kByteDigits[value];
        // Copies all four bytes but advances by the digits alone; the surplus lies past the
        // committed end and is overwritten or cut later.
        std::memcpy(write, digits.text.data(), 4);
        write += digits.length;
    } else {
        write = std::to_chars(write, write + 20, value).ptr;
    }
    commit(write);
    need_comma_ = true;
}

void JsonWriter::f32(float value) {
    commit(put_float(separated_room(kFloatRoom), value));
    need_comma_ = true;
}

void JsonWriter::string(std::string_view text) {
    std::string replacement;
    std::string_view shown = writable_text(text, replacement);
    commit(put_string(separated_room(shown.size() * 6 + 2), shown));
    need_comma_ = true;
}

// `text` must be one complete JSON value, as nothing is checked, and must not view this writer's
// buffer, which `separated_room` may move.
void JsonWriter::written_value(std::string_view text) {
    char* write = separated_room(text.size());
    std::memcpy(write, text.data(), text.size());
    commit(write + text.size());
    need_comma_ = true;
}

void JsonWriter::byte_array(std::span<const std::uint8_t> bytes) {
    // Room for the widest form ("255," a byte) and the copy of four bytes
    // that each entry makes.
    char* write = separated_room(bytes.size() * 4 + 2);
    *write++ = '[';
    for (std::uint8_t byte : bytes) {
        const ByteDigits& digits = kByteDigits[byte];
        std::memcpy(write, digits.text.data(), 4);
        write += digits.length;
        *write++ = ',';
    }
    // Steps back onto the last comma so that the bracket replaces it: "[255,7," becomes "[255,7]".
    // An empty list has no comma, and stepping back would lose the opening bracket.
    if (!bytes.empty()) --write;
    *write++ = ']';
    commit(write);
    need_comma_ = true;
}

void write_value(JsonWriter& writer, bool value) { writer.boolean(value); }
// Written as a number, not as a character.
void write_value(JsonWriter& writer, std::uint8_t value) { writer.unsigned_integer(value); }
void write_value(JsonWriter& writer, std::uint32_t value) { writer.unsigned_integer(value); }
void write_value(JsonWriter& writer, std::uint64_t value) { writer.unsigned_integer(value); }
void write_value(JsonWriter& writer, float value) { writer.f32(value); }
void write_value(JsonWriter& writer, const std::string& value) { writer.string(value); }
// Chosen over the header's template for vectors because a non-template overload wins an equal
// match, so bytes take the bulk path.
void write_value(JsonWriter& writer, const std::vector<std::uint8_t>& bytes) { writer.byte_array(bytes); }

// Gives {"x":1.0,"y":2.5} for (1, 2.5).
void write_value(JsonWriter& writer, Vec2f value) {
    writer.begin_object();
    writer.plain_key("x");
    writer.f32(value.x);
    writer.plain_key("y");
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
