#pragma once

// Strict JSON pull reader (RFC 8259) that reads values straight from text at
// a current position; record readers build their records from it field by
// field, so no tree is made. The first error wins: it is kept with its
// position and every later read fails at once.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "doc/model.h"

namespace tavorline {

class JsonReader {
public:
    // At most 127 arrays and objects may be nested, counted from the
    // outermost value: the counter starts here and fails when it reaches 0.
    static constexpr int kNestingBudget = 128;

    explicit JsonReader(std::string_view text) : text_(text) {}

    bool failed() const { return failed_; }
    // The message followed by " at line L column C".
    const std::string& error() const { return error_; }

    // Records the error at the position after the last byte read; returns false.
    bool fail(std::string_view message);
    // Records the error at the next byte; returns false.
    bool fail_at_next(std::string_view message);

    // The next byte after whitespace (consumed), or -1 at the end of the text.
    int peek();
    void advance() { ++pos_; }
    std::size_t offset() const { return pos_; }

    // The nesting counter, lowered on entering every array and object.
    bool enter_nesting();
    void leave_nesting() { ++nesting_budget_; }

    // Objects: `begin_object` takes the '{' (after `peek` saw it). `next_key`
    // gives the next key, or false at the closing brace (not yet taken) or on
    // an error; `colon` takes the ':' after a key; `end_object` takes '}'.
    enum class Step { Item, End, Failed };
    bool begin_object();
    Step next_key(bool& first, std::string_view& key);
    bool colon();
    bool end_object();

    // Arrays: `begin_array` takes the '['; `next_element` says whether an
    // element follows; `end_array` takes ']' and refuses further elements
    // ("trailing characters") when the caller wanted no more.
    bool begin_array();
    Step next_element(bool& first);
    bool end_array();

    // Scalars. Each refuses any other JSON value with
    // "invalid type: {found}, expected {what}".
    bool read_bool(bool& out);
    bool read_string(std::string& out);
    // Integer literals only (no fraction, no exponent), 0 to `max`.
    bool read_unsigned(std::uint64_t& out, std::uint64_t max, std::string_view what);
    // Any number, in 64-bit precision then rounded to 32 bits. One beyond the
    // 32-bit range is refused, naming the field it is in ("invalid value:
    // floating point `1e308` in `pages.width`, ..."): it cannot be held, and
    // the infinity it would become is written back as `null`. `null` reads
    // as NaN: the writer puts out every non-finite float as `null`, and what
    // it writes must read back.
    bool read_f32(float& out);
    bool read_null(std::string_view what);
    // A list of unsigned 8-bit integers (the pixels of a bitmap).
    bool read_byte_list(std::vector<std::uint8_t>& out);

    // Reads any value for well-formedness and drops it.
    bool skip_value();

    // Fails with "invalid type: {found}, expected {what}" for the next value
    // (scalars are consumed, as is usual for this message's position).
    bool invalid_type(std::string_view what);

    // After the top-level value only whitespace may follow.
    bool finish();

    // A counter for the caller's own recursive records (the document reader
    // counts nested groups in it).
    std::size_t record_depth = 0;
    // A count of the caller's records, kept while it counts them (the
    // document reader counts objects against its limit in it).
    std::size_t* record_count = nullptr;

    // The record fields being read, innermost first (`read_record` keeps
    // it), so that a refusal can name where it is.
    struct FieldTrail {
        std::string_view name;
        const FieldTrail* outer = nullptr;
    };
    const FieldTrail* field_trail = nullptr;
    // The trail as "outer.inner", empty outside any record.
    std::string field_path() const;

private:
    struct Number {
        enum class Kind { Unsigned, Negative, Float } kind = Kind::Unsigned;
        std::uint64_t magnitude = 0;  // Unsigned, Negative (value = -magnitude)
        double value = 0.0;           // Float
    };
    bool parse_number(Number& out);
    bool parse_literal(std::string_view rest);
    // Reads a string body after the opening quote; appends the text to `out`
    // when it is given, else only checks it. `view` is set when the text
    // holds no escape (a view into the input).
    bool scan_string(std::string* out, std::string_view* view);
    bool parse_escape(std::string& out);
    bool parse_hex4(std::uint32_t& out);
    std::string describe_number(const Number& number) const;

    std::string_view text_;
    std::size_t pos_ = 0;
    int nesting_budget_ = kNestingBudget;
    bool failed_ = false;
    std::string error_;
    std::string scratch_;
};

bool read_value(JsonReader& reader, bool& out);
bool read_value(JsonReader& reader, std::uint8_t& out);
bool read_value(JsonReader& reader, std::uint32_t& out);
bool read_value(JsonReader& reader, std::uint64_t& out);
bool read_value(JsonReader& reader, float& out);
bool read_value(JsonReader& reader, std::string& out);
bool read_value(JsonReader& reader, std::vector<std::uint8_t>& out);
// `Vec2f`: the object of `x` and `y` (any order) or an array of two numbers.
bool read_value(JsonReader& reader, Vec2f& out);
// `Rgba`: an array of exactly four integers 0 to 255.
bool read_value(JsonReader& reader, Rgba& out);

template <class T>
bool read_value(JsonReader& reader, std::optional<T>& out) {
    if (reader.peek() == 'n') {
        out.reset();
        return reader.read_null("");
    }
    out.emplace();
    return read_value(reader, *out);
}

template <class T>
bool read_value(JsonReader& reader, Shared<T>& out) {
    T value{};
    if (!read_value(reader, value)) return false;
    out = std::move(value);
    return true;
}

template <class T>
bool read_value(JsonReader& reader, std::vector<T>& out) {
    if (reader.peek() != '[') return reader.invalid_type("a sequence");
    if (!reader.begin_array()) return false;
    out.clear();
    bool first = true;
    for (;;) {
        JsonReader::Step step = reader.next_element(first);
        if (step == JsonReader::Step::Failed) return false;
        if (step == JsonReader::Step::End) break;
        if (!read_value(reader, out.emplace_back())) return false;
    }
    return reader.end_array();
}

// Reads an object member by member (after `peek` saw its '{'): for each key,
// takes the ':' and calls `member(key)`, which reads the value and returns
// false on an error; then takes the '}'. The key is copied first, so it stays
// valid while the value is read.
template <class Member>
bool read_object_members(JsonReader& reader, Member&& member) {
    if (!reader.begin_object()) return false;
    bool first = true;
    std::string_view key_view;
    std::string key;
    for (;;) {
        JsonReader::Step step = reader.next_key(first, key_view);
        if (step == JsonReader::Step::Failed) return false;
        if (step == JsonReader::Step::End) break;
        key.assign(key_view);
        if (!reader.colon() || !member(std::string_view(key))) return false;
    }
    return reader.end_object();
}

// Externally tagged enumerations. A variant is named by a string, or by an
// object of exactly one key whose value is the variant's content.
// `read_enum_tag` reads the name: for the object form it leaves the reader
// after the ':' and the caller reads the content, then `end_enum_object`.
enum class EnumForm { Name, Object };
bool read_enum_tag(JsonReader& reader, std::span<const std::string_view> names, EnumForm& form,
                   std::size_t& index);
bool end_enum_object(JsonReader& reader);
// An enumeration whose variants have no fields: a name, or {"Name":null}.
bool read_unit_enum(JsonReader& reader, std::span<const std::string_view> names, std::size_t& index);

// Reads the whole text as one value of T, with only whitespace after it.
template <class T>
Result<T> read_json_text(std::string_view text, bool (*read)(JsonReader&, T&)) {
    JsonReader reader(text);
    T value{};
    if (!read(reader, value) || !reader.finish()) return make_error(reader.error());
    return value;
}

}  // namespace tavorline
