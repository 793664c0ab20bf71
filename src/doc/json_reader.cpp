/*
 * Turns JSON text into typed values by moving a single position forward, without building a tree.
 * Callers look ahead with `peek`, which skips whitespace, then call the reader for the byte they
 * saw; a begin function, a step loop and an end function together take one array or object. Errors
 * pass through `fail`, which keeps the first message with its line and column, and false then
 * travels up through the callers. The nesting budget is shared by all containers, so every begin
 * that succeeds needs its matching end. The free `read_value` overloads and the enumeration
 * helpers at the end are built on these primitives.
 */
#include "doc/json_reader.h"

#include <array>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "base/utf8.h"
#include "doc/json_record.h"

namespace tavorline {

namespace {

// Bytes that may stand as they are inside a string: printable ASCII other
// than the quote and the backslash.
constexpr std::array<bool, 256> make_plain_table() {
    // Bytes from 0x80 up stay false, so `scan_string` stops at them and checks the UTF-8 sequence.
    // Control bytes stay false too, and are refused there. 0x7F counts as plain.
    std::array<bool, 256> table{};
    for (int c = 0x20; c < 0x80; ++c) table[static_cast<std::size_t>(c)] = true;
    table['"'] = false;
    table['\\'] = false;
    return table;
}

constexpr std::array<bool, 256> kPlainStringByte = make_plain_table();

// Takes an int so that the -1 `peek` gives at the end of the text can be passed directly; it is
// simply no digit.
bool is_digit(int c) { return c >= '0' && c <= '9'; }


// A string as it appears in a diagnostic: quoted, with quotes, backslashes
// and control bytes escaped.
std::string quoted_for_message(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            quoted.push_back('\\');
            quoted.push_back(c);
        } else if (static_cast<unsigned char>(c) < 0x20) {
            quoted += fmt::format("\\u{{{:x}}}", static_cast<unsigned>(c));
        } else {
            quoted.push_back(c);
        }
    }
    quoted.push_back('"');
    return quoted;
}

// A 64-bit float as diagnostics show it: shortest digits, plain up to 16
// integer digits and down to 0.00001, else scientific ("1.5e300").
std::string float_for_message(double value) {
    // `parse_number` yields an infinity for a literal beyond the 64-bit range, so diagnostics do
    // meet non-finite values.
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value < 0 ? "-inf" : "inf");
    if (value == 0.0) return std::signbit(value) ? "-0.0" : "0.0";
    char scientific[40];
    // The scientific form gives the shortest digits that read back to the same value, at most 17
    // of them, so with sign, point and exponent it fits the 40 bytes. The code below only moves
    // the decimal point: 1234.5 arrives as "1.2345e+03".
    auto converted = std::to_chars(scientific, scientific + sizeof scientific, value, std::chars_format::scientific);
    std::string_view text(scientific, static_cast<std::size_t>(converted.ptr - scientific));
    std::string shown;
    if (text.front() == '-') {
        shown.push_back('-');
        text.remove_prefix(1);
    }
    std::size_t e_at = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e_at)) {
        if (c != '.') digits.push_back(c);
    }
    int exponent = 0;
    std::string_view exponent_text = text.substr(e_at + 1);
    // `from_chars` accepts a leading minus but no plus, so the plus of "e+03" has to go first.
    if (exponent_text.front() == '+') exponent_text.remove_prefix(1);
    std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);
    int length = static_cast<int>(digits.size());
    // For 1234.5 the digits are "12345" and the exponent is 3, so `point` is 4 and the second
    // branch gives "1234.5". 100 has one digit and `point` 3, so the first branch pads it to
    // "100.0". 0.00001 has `point` -4, and the third branch puts four zeros before the 1.
    int point = exponent + 1;  // digits before the decimal point
    if (length <= point && point <= 16) {
        shown += digits + std::string(static_cast<std::size_t>(point - length), '0') + ".0";
    } else if (0 < point && point <= 16) {
        shown += digits.substr(0, static_cast<std::size_t>(point)) + "." + digits.substr(static_cast<std::size_t>(point));
    } else if (-5 < point && point <= 0) {
        shown += "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else {
        // 1.5e300 ends here, with the digits "15" and exponent 300. A single digit gets no decimal
        // point, as in "1e300".
        shown += digits.substr(0, 1);
        if (length > 1) shown += "." + digits.substr(1);
        shown += "e" + std::to_string(exponent);
    }
    return shown;
}

// Wording grows with the count: `a`, then `a` or `b`, then one of `a`, `b`, `c`. An empty list
// still gives a readable message.
std::string one_of(std::span<const std::string_view> names) {
    if (names.empty()) return "nothing";
    if (names.size() == 1) return fmt::format("`{}`", names[0]);
    if (names.size() == 2) return fmt::format("`{}` or `{}`", names[0], names[1]);
    std::string list = "one of ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) list += ", ";
        list += fmt::format("`{}`", names[i]);
    }
    return list;
}

}  // namespace

bool JsonReader::fail(std::string_view message) {
    // A later failure, often a caller reacting to the first one, must not replace the message or
    // its position.
    if (failed_) return false;
    failed_ = true;
    // `advance` moves without a bounds check, so the position is limited to the text before it is
    // used for slicing.
    std::size_t index = pos_ < text_.size() ? pos_ : text_.size();
    std::string_view before = text_.substr(0, index);
    std::size_t line = 1;
    for (char c : before) line += c == '\n';
    std::size_t line_start = before.rfind('\n');
    // The column counts bytes since the last newline up to the position. As the position lies
    // after the last byte read, this is that byte's 1-based column: with "[1,x" refused at the x,
    // four bytes are taken and the column is 4.
    std::size_t column = line_start == std::string_view::npos ? index : index - line_start - 1;
    error_ = fmt::format("{} at line {} column {}", message, line, column);
    return false;
}

bool JsonReader::fail_at_next(std::string_view message) {
    // Taking the offending byte first makes the reported column point at it. At the end of the
    // text there is none to take, and the position stays at the text's length.
    if (pos_ < text_.size()) ++pos_;
    return fail(message);
}

int JsonReader::peek() {
    while (pos_ < text_.size()) {
        char c = text_[pos_];
        // The cast keeps bytes from 0x80 up positive. A signed 0xFF would otherwise equal the -1
        // that means the end. The byte returned is not consumed, so the caller steps over it.
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') return static_cast<unsigned char>(c);
        ++pos_;
    }
    return -1;
}

bool JsonReader::enter_nesting() {
    // From 128, the 127th open container lowers the budget to 1 and is accepted; the 128th reaches
    // 0 and is refused. The refused level is given back, since it was never entered. This limit
    // also bounds the recursion of `skip_value`.
    if (--nesting_budget_ == 0) {
        ++nesting_budget_;
        return fail_at_next("recursion limit exceeded");
    }
    return true;
}

bool JsonReader::begin_object() {
    if (failed_ || !enter_nesting()) return false;
    // The byte is not checked here: the caller must have seen '{' through `peek`, which also
    // leaves the position exactly on it.
    ++pos_;
    return true;
}

// `first` must start as true for each object and belongs to that object's loop; it tells whether a
// comma is required before the next key. The key view points into the text, or into `scratch_` if
// the key has escapes, so it holds only until `scratch_` is used again. Copy it before reading the
// value if it is needed afterwards.
JsonReader::Step JsonReader::next_key(bool& first, std::string_view& key) {
    if (failed_) return Step::Failed;
    int c = peek();
    // The brace is left for `end_object`, which also gives back the nesting level.
    if (c == '}') return Step::End;
    if (c == ',' && !first) {
        ++pos_;
        c = peek();
    } else if (c == -1) {
        fail_at_next("EOF while parsing an object");
        return Step::Failed;
    } else if (first) {
        // Before the first key no comma is accepted, so "{,"  falls through to "key must be a
        // string".
        first = false;
    } else {
        fail_at_next("expected `,` or `}`");
        return Step::Failed;
    }
    if (c == '"') {
        ++pos_;
        scratch_.clear();
        return scan_string(&scratch_, &key) ? Step::Item : Step::Failed;
    }
    // Reached with '}' only after a comma was taken, as in {"a":1,}, because a brace without one
    // returned above.
    if (c == '}') {
        fail_at_next("trailing comma");
    } else if (c == -1) {
        fail_at_next("EOF while parsing a value");
    } else {
        fail_at_next("key must be a string");
    }
    return Step::Failed;
}

bool JsonReader::colon() {
    int c = peek();
    if (c == ':') {
        ++pos_;
        return true;
    }
    return fail_at_next(c == -1 ? "EOF while parsing an object" : "expected `:`");
}

bool JsonReader::end_object() {
    int c = peek();
    if (c == '}') {
        ++pos_;
        // Gives back the level taken by `begin_object`. Leaving by another way than this would use
        // up the budget for later siblings.
        leave_nesting();
        return true;
    }
    if (c == ',') return fail_at_next("trailing comma");
    if (c == -1) return fail_at_next("EOF while parsing an object");
    return fail_at_next("trailing characters");
}

bool JsonReader::begin_array() {
    if (failed_ || !enter_nesting()) return false;
    ++pos_;
    return true;
}

// Same protocol as `next_key`: `first` starts as true for each array, and ']' is left for
// `end_array`. On `Item` the position is on the first byte of the element, which the caller must
// read before asking again.
JsonReader::Step JsonReader::next_element(bool& first) {
    if (failed_) return Step::Failed;
    int c = peek();
    if (c == ']') return Step::End;
    if (c == ',' && !first) {
        ++pos_;
        c = peek();
    } else if (c == -1) {
        fail_at_next("EOF while parsing a list");
        return Step::Failed;
    } else if (first) {
        first = false;
    } else {
        fail_at_next("expected `,` or `]`");
        return Step::Failed;
    }
    if (c == ']') {
        fail_at_next("trailing comma");
        return Step::Failed;
    }
    if (c == -1) {
        fail_at_next("EOF while parsing a value");
        return Step::Failed;
    }
    return Step::Item;
}

bool JsonReader::end_array() {
    int c = peek();
    if (c == ']') {
        ++pos_;
        leave_nesting();
        return true;
    }
    if (c == ',') {
        // A caller that wants a fixed number of elements stops without asking for the next, so a
        // comma may stand here. The byte after it decides the message: [1,2,3,4,] read as a colour
        // has a trailing comma, while [1,2,3,4,5] has trailing characters.
        ++pos_;
        return fail_at_next(peek() == ']' ? "trailing comma" : "trailing characters");
    }
    if (c == -1) return fail_at_next("EOF while parsing a list");
    return fail_at_next("expected `,` or `]`");
}

// Takes the rest of a word whose first letter the caller has already consumed, such as "ull". What
// follows the word is not looked at: in "nullx" the x is refused by whichever read comes next.
bool JsonReader::parse_literal(std::string_view word) {
    for (char expected : word) {
        if (pos_ >= text_.size()) return fail("EOF while parsing a value");
        char c = text_[pos_++];
        if (c != expected) return fail("expected ident");
    }
    return true;
}

bool JsonReader::read_null(std::string_view what) {
    if (peek() != 'n') return invalid_type(what);
    ++pos_;
    return parse_literal("ull");
}

// The position must be on '-' or a digit, as the first byte is read without a bounds check.
// Integers that fit are kept exact; fractions, exponents and integers too large become a 64-bit
// float. The grammar is checked by hand, and `from_chars` only converts what has passed.
bool JsonReader::parse_number(Number& out) {
    std::size_t start = pos_;
    std::size_t size = text_.size();
    bool negative = false;
    if (text_[pos_] == '-') {
        negative = true;
        ++pos_;
    }
    if (pos_ >= size) return fail_at_next("EOF while parsing a value");
    // Decimal exponent of the first significant digit, for values beyond
    // the 64-bit range (an infinity or zero).
    long leading_exponent = 0;
    bool significant = false;
    std::uint64_t magnitude = 0;
    bool overflow = false;
    char c = text_[pos_];
    if (c == '0') {
        ++pos_;
        // JSON allows no leading zeros, so 012 is refused rather than read as 12.
        if (pos_ < size && is_digit(text_[pos_])) return fail_at_next("invalid number");
    } else if (c >= '1' && c <= '9') {
        significant = true;
        // Starts one below, as the loop adds one for each digit: 123 ends at 2, the exponent of
        // its leading 1.
        leading_exponent = -1;
        while (pos_ < size && is_digit(text_[pos_])) {
            auto digit = static_cast<std::uint64_t>(text_[pos_] - '0');
            // True exactly when magnitude * 10 + digit would exceed the 64-bit maximum. The
            // magnitude may wrap from then on, but the flag stays set and sends the literal to the
            // float path, which reads the text again.
            if (magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) overflow = true;
            magnitude = magnitude * 10 + digit;
            ++leading_exponent;
            ++pos_;
        }
    } else {
        return fail_at_next("invalid number");
    }
    bool is_float = false;
    if (pos_ < size && text_[pos_] == '.') {
        is_float = true;
        ++pos_;
        if (pos_ >= size) return fail_at_next("EOF while parsing a value");
        if (!is_digit(text_[pos_])) return fail_at_next("invalid number");
        long zeros = 0;
        while (pos_ < size && is_digit(text_[pos_])) {
            if (!significant) {
                if (text_[pos_] == '0') {
                    ++zeros;
                } else {
                    significant = true;
                    // In 0.001 two zeros precede the 1, which gives -3. Zeros after the first
                    // significant digit no longer matter.
                    leading_exponent = -(zeros + 1);
                }
            }
            ++pos_;
        }
    }
    if (pos_ < size && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
        is_float = true;
        ++pos_;
        bool negative_exponent = false;
        if (pos_ < size && (text_[pos_] == '+' || text_[pos_] == '-')) {
            negative_exponent = text_[pos_] == '-';
            ++pos_;
        }
        if (pos_ >= size) return fail_at_next("EOF while parsing a value");
        if (!is_digit(text_[pos_])) return fail_at_next("invalid number");
        long exponent = 0;
        while (pos_ < size && is_digit(text_[pos_])) {
            // Stops growing once it has reached a million, so a very long exponent cannot overflow
            // the long. Such a value is far outside the double range anyway, and the remaining
            // digits are still consumed.
            if (exponent < 1'000'000) exponent = exponent * 10 + (text_[pos_] - '0');
            ++pos_;
        }
        leading_exponent += negative_exponent ? -exponent : exponent;
    }
    if (!is_float && !overflow) {
        if (!negative) {
            out.kind = Number::Kind::Unsigned;
            out.magnitude = magnitude;
            return true;
        }
        // -0 is a float, as is a negative beyond the 64-bit signed range.
        if (magnitude != 0 && magnitude <= (std::uint64_t{1} << 63)) {
            out.kind = Number::Kind::Negative;
            out.magnitude = magnitude;
            return true;
        }
    }
    out.kind = Number::Kind::Float;
    // All digits are zero, as in 0.000 or 0e5, so the exponent has no effect and only the sign is
    // kept.
    if (!significant) {
        out.value = negative ? -0.0 : 0.0;
        return true;
    }
    auto parsed = std::from_chars(text_.data() + start, text_.data() + pos_, out.value);
    // `from_chars` leaves the value unchanged when it is out of range and does not say in which
    // direction. The leading exponent does: 1e400 has 400 and becomes infinity, 0.5e-400 has -401
    // and becomes zero.
    if (parsed.ec == std::errc::result_out_of_range) {
        double magnitude_value = leading_exponent > 0 ? HUGE_VAL : 0.0;
        out.value = negative ? -magnitude_value : magnitude_value;
    }
    return true;
}

std::string JsonReader::describe_number(const Number& number) const {
    switch (number.kind) {
    case Number::Kind::Unsigned: return fmt::format("integer `{}`", number.magnitude);
    case Number::Kind::Negative: return fmt::format("integer `-{}`", number.magnitude);
    case Number::Kind::Float: break;
    }
    return fmt::format("floating point `{}`", float_for_message(number.value));
}

bool JsonReader::parse_hex4(std::uint32_t& out) {
    // The position never exceeds the size here, so the subtraction cannot wrap. With fewer than
    // four bytes left, the error is placed at the end of the text.
    if (text_.size() - pos_ < 4) {
        pos_ = text_.size();
        return fail("EOF while parsing a string");
    }
    out = 0;
    for (int i = 0; i < 4; ++i) {
        int digit = hex_digit_value(text_[pos_++]);
        if (digit < 0) return fail("invalid escape");
        out = out * 16 + static_cast<std::uint32_t>(digit);
    }
    return true;
}

bool JsonReader::parse_escape(std::string& out) {
    if (pos_ >= text_.size()) return fail_at_next("EOF while parsing a string");
    char c = text_[pos_++];
    switch (c) {
    case '"': out.push_back('"'); return true;
    case '\\': out.push_back('\\'); return true;
    case '/': out.push_back('/'); return true;
    case 'b': out.push_back('\b'); return true;
    case 'f': out.push_back('\f'); return true;
    case 'n': out.push_back('\n'); return true;
    case 'r': out.push_back('\r'); return true;
    case 't': out.push_back('\t'); return true;
    case 'u': break;
    default: return fail("invalid escape");
    }
    std::uint32_t unit = 0;
    if (!parse_hex4(unit)) return false;
    // A unit from this range is only valid as the second half of a pair, which is read further
    // down.
    if (unit >= 0xDC00 && unit <= 0xDFFF) return fail("lone leading surrogate in hex escape");
    if (unit >= 0xD800 && unit <= 0xDBFF) {
        if (pos_ + 1 >= text_.size() || text_[pos_] != '\\' || text_[pos_ + 1] != 'u') {
            if (pos_ < text_.size()) ++pos_;
            return fail("unexpected end of hex escape");
        }
        pos_ += 2;
        std::uint32_t low = 0;
        if (!parse_hex4(low)) return false;
        if (low < 0xDC00 || low > 0xDFFF) return fail("lone leading surrogate in hex escape");
        // Each half carries ten bits. D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200,
        // which is 0x1F600.
        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    }
    append_utf8(out, static_cast<char32_t>(unit));
    return true;
}

// Copies whole runs between escapes instead of single bytes. Without an escape and with `view`
// given, nothing is copied. With an escape the text is put together in `out`, and `view` then
// refers to that buffer. If only `out` is given the text is appended, so the caller clears it
// first.
bool JsonReader::scan_string(std::string* out, std::string_view* view) {
    std::size_t run_start = pos_;
    bool escaped = false;
    const std::size_t size = text_.size();
    for (;;) {
        while (pos_ < size && kPlainStringByte[static_cast<unsigned char>(text_[pos_])]) ++pos_;
        if (pos_ >= size) return fail("EOF while parsing a string");
        auto c = static_cast<unsigned char>(text_[pos_]);
        if (c == '"') {
            std::string_view run = text_.substr(run_start, pos_ - run_start);
            ++pos_;
            if (!escaped) {
                if (view) {
                    *view = run;
                } else if (out) {
                    out->append(run);
                }
            } else {
                // `out` cannot be null here: meeting an escape replaced a null one with the
                // scratch buffer.
                out->append(run);
                if (view) *view = *out;
            }
            return true;
        }
        if (c == '\\') {
            if (!out) {
                // Only checking: decode into the scratch buffer and drop it.
                scratch_.clear();
                out = &scratch_;
            }
            // With a view the buffer must hold this string alone, so it is emptied at the first
            // escape, not at later ones, which would lose the text decoded so far.
            if (!escaped && view) out->clear();
            escaped = true;
            out->append(text_.substr(run_start, pos_ - run_start));
            ++pos_;
            if (!parse_escape(*out)) return false;
            // The next run begins after the escape, so its raw bytes are never copied along with
            // the decoded ones.
            run_start = pos_;
            continue;
        }
        if (c < 0x20) return fail_at_next("control character (\\u0000-\\u001F) found while parsing a string");
        std::size_t length = utf8_sequence_length(text_, pos_);
        if (length == 0) return fail_at_next("invalid unicode code point");
        // A valid multi-byte sequence simply stays part of the current run and is copied with it.
        pos_ += length;
    }
}

// Scalars are parsed in full, so a malformed one reports its own syntax error rather than a type
// mismatch, and the position ends after the value. For an array or object the position stays
// before the bracket.
bool JsonReader::invalid_type(std::string_view what) {
    if (failed_) return false;
    std::string found;
    int c = peek();
    switch (c) {
    case 'n':
        ++pos_;
        if (!parse_literal("ull")) return false;
        found = "null";
        break;
    case 't':
        ++pos_;
        if (!parse_literal("rue")) return false;
        found = "boolean `true`";
        break;
    case 'f':
        ++pos_;
        if (!parse_literal("alse")) return false;
        found = "boolean `false`";
        break;
    case '"': {
        ++pos_;
        std::string text;
        if (!scan_string(&text, nullptr)) return false;
        found = "string " + quoted_for_message(text);
        break;
    }
    case '[': found = "sequence"; break;
    case '{': found = "map"; break;
    case -1: return fail_at_next("EOF while parsing a value");
    default:
        if (c == '-' || is_digit(c)) {
            Number number;
            if (!parse_number(number)) return false;
            found = describe_number(number);
            break;
        }
        return fail_at_next("expected value");
    }
    return fail(fmt::format("invalid type: {}, expected {}", found, what));
}

bool JsonReader::read_bool(bool& out) {
    int c = peek();
    if (c == 't') {
        ++pos_;
        // Written before the rest of the word is checked, so `out` may have changed even when the
        // read fails.
        out = true;
        return parse_literal("rue");
    }
    if (c == 'f') {
        ++pos_;
        out = false;
        return parse_literal("alse");
    }
    return invalid_type("a boolean");
}

bool JsonReader::read_string(std::string& out) {
    if (peek() != '"') return invalid_type("a string");
    ++pos_;
    out.clear();
    return scan_string(&out, nullptr);
}

bool JsonReader::read_unsigned(std::uint64_t& out, std::uint64_t max, std::string_view what) {
    int c = peek();
    if (c != '-' && !is_digit(c)) return invalid_type(what);
    // Plain short integers, the bulk of pixel lists, need no general parse.
    std::size_t start = pos_;
    std::uint64_t value = 0;
    int digits = 0;
    // Nineteen digits at most reach 9999999999999999999, which is below 2^64, so this loop cannot
    // overflow. A twentieth digit makes the literal not plain and leaves it to the general parse.
    while (pos_ < text_.size() && is_digit(text_[pos_]) && digits < 19) {
        value = value * 10 + static_cast<std::uint64_t>(text_[pos_] - '0');
        ++pos_;
        ++digits;
    }
    // A minus leaves no digits, 07 has a leading zero, and 1.5 or 1e3 goes on after the digits;
    // all of these start over from `start`, so that `parse_number` decides and words the error.
    bool plain = digits > 0 && (digits == 1 || text_[start] != '0') &&
                 (pos_ >= text_.size() || (!is_digit(text_[pos_]) && text_[pos_] != '.' &&
                                           text_[pos_] != 'e' && text_[pos_] != 'E'));
    if (!plain) {
        pos_ = start;
        Number number;
        if (!parse_number(number)) return false;
        if (number.kind != Number::Kind::Unsigned) {
            // 1.0 is an invalid type, being a float, while -3 is an integer of an invalid value.
            // An integer beyond 64 bits arrives as a float and is reported as one.
            const char* kind = number.kind == Number::Kind::Float ? "type" : "value";
            return fail(fmt::format("invalid {}: {}, expected {}", kind, describe_number(number), what));
        }
        value = number.magnitude;
    }
    if (value > max) return fail(fmt::format("invalid value: integer `{}`, expected {}", value, what));
    out = value;
    return true;
}

bool JsonReader::read_f32(float& out) {
    int c = peek();
    if (c == 'n') {
        ++pos_;
        out = std::numeric_limits<float>::quiet_NaN();
        return parse_literal("ull");
    }
    if (c != '-' && !is_digit(c)) return invalid_type("f32");
    const std::size_t start = pos_;
    Number number;
    if (!parse_number(number)) return false;
    switch (number.kind) {
    case Number::Kind::Unsigned: out = static_cast<float>(number.magnitude); break;
    case Number::Kind::Negative: out = -static_cast<float>(number.magnitude); break;
    case Number::Kind::Float: out = static_cast<float>(number.value); break;
    }
    // Catches both a literal beyond the 64-bit range, such as 1e400, and one that only the
    // narrowing to 32 bits turns into infinity, such as 1e39.
    if (std::isinf(out)) {
        constexpr std::size_t kShown = 32;
        std::string_view literal = text_.substr(start, pos_ - start);
        // A literal may be any length, so the message shows its first 32 bytes and marks the cut.
        std::string shown(literal.substr(0, kShown));
        if (literal.size() > kShown) shown += "\u2026";
        const std::string path = field_path();
        return fail(fmt::format("invalid value: floating point `{}`{}, expected f32 (at most {} in magnitude)", shown,
                                path.empty() ? "" : fmt::format(" in `{}`", path),
                                std::numeric_limits<float>::max()));
    }
    return true;
}

std::string JsonReader::field_path() const {
    std::vector<std::string_view> names;
    // The trail links from the inner field outwards, so the names are collected first and joined
    // in reverse: `width`, then `pages`, becomes "pages.width".
    for (const FieldTrail* at = field_trail; at; at = at->outer) names.push_back(at->name);
    std::string path;
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        if (!path.empty()) path.push_back('.');
        path.append(*name);
    }
    return path;
}

bool JsonReader::read_byte_list(std::vector<std::uint8_t>& out) {
    if (peek() != '[') return invalid_type("a sequence");
    if (!begin_array()) return false;
    out.clear();
    bool first = true;
    const std::size_t size = text_.size();
    for (;;) {
        // Compact "d," "dd," "ddd," entries are taken directly; anything
        // else (whitespace, the end, a malformed or out-of-range entry)
        // goes the general way, which also gives the error.
        while (pos_ + 4 <= size && !first) {
            const char* at = text_.data() + pos_;
            if (at[0] != ',' || !is_digit(at[1])) break;
            unsigned value = static_cast<unsigned>(at[1] - '0');
            std::size_t length = 1;
            if (is_digit(at[2])) {
                if (at[1] == '0') break;
                value = value * 10 + static_cast<unsigned>(at[2] - '0');
                length = 2;
                if (is_digit(at[3])) {
                    // Three digits put the terminator in a fifth byte, which must also lie within
                    // the text.
                    if (pos_ + 5 > size) break;
                    value = value * 10 + static_cast<unsigned>(at[3] - '0');
                    length = 3;
                }
            }
            char after = at[1 + length];
            // Nothing has been consumed yet, so after a break the general way sees the same entry
            // from its comma. For ",255," the value is 255, the length 3 and `after` the second
            // comma.
            if (value > 255 || (after != ',' && after != ']') ) break;
            out.push_back(static_cast<std::uint8_t>(value));
            // Takes the comma and the digits but not the terminator, which serves as the next
            // entry's comma or as the closing bracket.
            pos_ += 1 + length;
        }
        Step step = next_element(first);
        if (step == Step::Failed) return false;
        if (step == Step::End) break;
        // The element is added before it is read, so a failed read leaves an extra one in `out`.
        if (!read_value(*this, out.emplace_back())) return false;
    }
    return end_array();
}

bool JsonReader::skip_value() {
    int c = peek();
    switch (c) {
    case '{': {
        if (!begin_object()) return false;
        bool first = true;
        std::string_view key;
        for (;;) {
            Step step = next_key(first, key);
            if (step == Step::Failed) return false;
            if (step == Step::End) break;
            if (!colon() || !skip_value()) return false;
        }
        return end_object();
    }
    case '[': {
        if (!begin_array()) return false;
        bool first = true;
        for (;;) {
            Step step = next_element(first);
            if (step == Step::Failed) return false;
            if (step == Step::End) break;
            if (!skip_value()) return false;
        }
        return end_array();
    }
    // With no target the string is still checked in full, its escapes and UTF-8 included.
    case '"': ++pos_; return scan_string(nullptr, nullptr);
    case 'n': ++pos_; return parse_literal("ull");
    case 't': ++pos_; return parse_literal("rue");
    case 'f': ++pos_; return parse_literal("alse");
    case -1: return fail_at_next("EOF while parsing a value");
    default:
        if (c == '-' || is_digit(c)) {
            Number number;
            return parse_number(number);
        }
        return fail_at_next("expected value");
    }
}

bool JsonReader::finish() {
    if (failed_) return false;
    if (peek() == -1) return true;
    return fail_at_next("trailing characters");
}

bool read_value(JsonReader& reader, bool& out) { return reader.read_bool(out); }

bool read_value(JsonReader& reader, std::uint8_t& out) {
    std::uint64_t value = 0;
    // Reads into a 64-bit value with the limit of the narrow type, so the cast below loses nothing
    // and `out` keeps its old value on failure.
    if (!reader.read_unsigned(value, 0xFF, "u8")) return false;
    out = static_cast<std::uint8_t>(value);
    return true;
}

bool read_value(JsonReader& reader, std::uint32_t& out) {
    std::uint64_t value = 0;
    if (!reader.read_unsigned(value, 0xFFFFFFFFu, "u32")) return false;
    out = static_cast<std::uint32_t>(value);
    return true;
}

bool read_value(JsonReader& reader, std::uint64_t& out) {
    return reader.read_unsigned(out, std::numeric_limits<std::uint64_t>::max(), "u64");
}

bool read_value(JsonReader& reader, float& out) { return reader.read_f32(out); }

bool read_value(JsonReader& reader, std::string& out) { return reader.read_string(out); }

bool read_value(JsonReader& reader, std::vector<std::uint8_t>& out) { return reader.read_byte_list(out); }

namespace {

constexpr JsonField<Vec2f> kVec2fFields[] = {
    json_field<&Vec2f::x>("x"),
    json_field<&Vec2f::y>("y"),
};
constexpr JsonRecord<Vec2f> kVec2fRecord{"struct Vec2f", "struct Vec2f with 2 elements", kVec2fFields};

}  // namespace

bool read_value(JsonReader& reader, Vec2f& out) { return read_record(reader, kVec2fRecord, out); }

bool read_value(JsonReader& reader, Rgba& out) {
    static constexpr std::string_view kWhat = "an array of length 4";
    if (reader.peek() != '[') return reader.invalid_type(kWhat);
    if (!reader.begin_array()) return false;
    std::uint8_t* channels[] = {&out.r, &out.g, &out.b, &out.a};
    bool first = true;
    for (std::size_t i = 0; i < 4; ++i) {
        JsonReader::Step step = reader.next_element(first);
        if (step == JsonReader::Step::Failed) return false;
        // [1,2] ends when `i` is 2 and reports "invalid length 2". Channels read before a failure
        // have already been overwritten.
        if (step == JsonReader::Step::End) return reader.fail(fmt::format("invalid length {}, expected {}", i, kWhat));
        if (!read_value(reader, *channels[i])) return false;
    }
    // The loop never asks for a fifth element; `end_array` refuses one.
    return reader.end_array();
}

// On success `index` is the variant's place in `names`, so the order of that list must match the
// caller's numbering. The object form has entered one nesting level, which `end_enum_object` must
// give back after the content is read.
bool read_enum_tag(JsonReader& reader, std::span<const std::string_view> names, EnumForm& form,
                   std::size_t& index) {
    std::string name;
    int c = reader.peek();
    if (c == '"') {
        form = EnumForm::Name;
        if (!reader.read_string(name)) return false;
    } else if (c == '{') {
        form = EnumForm::Object;
        if (!reader.begin_object()) return false;
        int next = reader.peek();
        if (next == '}') return reader.fail_at_next("expected value");
        if (next == -1) return reader.fail_at_next("EOF while parsing an object");
        if (next != '"') return reader.fail_at_next("key must be a string");
        if (!reader.read_string(name)) return false;
    } else if (c == -1) {
        return reader.fail_at_next("EOF while parsing a value");
    } else {
        return reader.fail_at_next("expected value");
    }
    for (index = 0; index < names.size(); ++index) {
        if (names[index] == name) break;
    }
    if (index == names.size()) {
        return reader.fail(fmt::format("unknown variant `{}`, expected {}", name, one_of(names)));
    }
    // A bare name is complete by itself; the object form still needs its ':' taken, so that the
    // content comes next.
    return form == EnumForm::Name || reader.colon();
}

// Accepts nothing but the closing brace, so a comma and a second key are refused: a variant object
// has exactly one key.
bool end_enum_object(JsonReader& reader) {
    int c = reader.peek();
    if (c == '}') {
        reader.advance();
        reader.leave_nesting();
        return true;
    }
    return reader.fail(c == -1 ? "EOF while parsing an object" : "expected value");
}

bool read_unit_enum(JsonReader& reader, std::span<const std::string_view> names, std::size_t& index) {
    EnumForm form = EnumForm::Name;
    if (!read_enum_tag(reader, names, form, index)) return false;
    if (form == EnumForm::Name) return true;
    // The order matters: the null content must be consumed before the closing brace can be seen.
    return reader.read_null("unit") && end_enum_object(reader);
}

}  // namespace tavorline
