#pragma once

// Records described by a table of fields. One table drives both directions:
// the writer puts out every field in table order as an object; the reader
// takes the object form (keys in any order, unknown keys skipped, a repeated
// field refused, missing fields refused or defaulted) or the array form (the
// values in table order). A record type makes itself readable and writable by
// declaring `const JsonRecord<T>& json_record_of(const T*)` in its namespace.

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <variant>

#include <fmt/format.h>

#include "doc/json_reader.h"
#include "doc/json_writer.h"

namespace tavorline {

enum class FieldPresence : std::uint8_t {
    Required,   // refused when missing
    Optional,   // a missing key reads as absent; the array form must still hold it
    Defaulted,  // a missing key, or a missing last element of the array form, takes the default
};

template <class Record>
struct JsonField {
    std::string_view name;
    bool (*read)(JsonReader&, Record&) = nullptr;
    void (*write)(JsonWriter&, const Record&) = nullptr;
    FieldPresence presence = FieldPresence::Required;
    void (*set_default)(Record&) = nullptr;  // for Optional and Defaulted fields
};

template <class Record>
struct JsonRecord {
    std::string_view description;         // "struct Page"
    std::string_view length_description;  // "struct Page with 10 elements"
    std::span<const JsonField<Record>> fields;
};

template <class Pointer>
struct MemberPointer;
template <class Record, class Value>
struct MemberPointer<Value Record::*> {
    using RecordType = Record;
    using ValueType = Value;
};

// A field read and written by the value's own `read_value` / `write_value`.
// Non-required fields default to the value-initialised member unless
// `set_default` says otherwise.
template <auto Member>
constexpr JsonField<typename MemberPointer<decltype(Member)>::RecordType> json_field(
    std::string_view name, FieldPresence presence = FieldPresence::Required,
    void (*set_default)(typename MemberPointer<decltype(Member)>::RecordType&) = nullptr) {
    using Record = typename MemberPointer<decltype(Member)>::RecordType;
    using Value = typename MemberPointer<decltype(Member)>::ValueType;
    JsonField<Record> field;
    field.name = name;
    field.read = [](JsonReader& reader, Record& record) { return read_value(reader, record.*Member); };
    field.write = [](JsonWriter& writer, const Record& record) { write_value(writer, record.*Member); };
    field.presence = presence;
    if (set_default) {
        field.set_default = set_default;
    } else if (presence != FieldPresence::Required) {
        field.set_default = [](Record& record) { record.*Member = Value{}; };
    }
    return field;
}

// One field's value, with the field on the reader's trail while it is read.
template <class Record>
bool read_field(JsonReader& reader, const JsonField<Record>& field, Record& out) {
    const JsonReader::FieldTrail trail{field.name, reader.field_trail};
    reader.field_trail = &trail;
    const bool ok = field.read(reader, out);
    reader.field_trail = trail.outer;
    return ok;
}

template <class Record>
bool read_record(JsonReader& reader, const JsonRecord<Record>& record, Record& out) {
    const auto& fields = record.fields;
    assert(fields.size() <= 64);  // one bit a field marks the keys already met
    int next = reader.peek();
    if (next == '{') {
        if (!reader.begin_object()) return false;
        std::uint64_t seen = 0;
        bool first = true;
        // Keys mostly come in table order (as written): try the field after
        // the last one first.
        std::size_t expected = 0;
        for (;;) {
            std::string_view key;
            JsonReader::Step step = reader.next_key(first, key);
            if (step == JsonReader::Step::Failed) return false;
            if (step == JsonReader::Step::End) break;
            std::size_t index = expected;
            if (index >= fields.size() || fields[index].name != key) {
                index = 0;
                while (index < fields.size() && fields[index].name != key) ++index;
            }
            expected = index + 1;
            if (index == fields.size()) {
                if (!reader.colon() || !reader.skip_value()) return false;
                continue;
            }
            std::uint64_t bit = std::uint64_t{1} << index;
            if (seen & bit) return reader.fail(fmt::format("duplicate field `{}`", fields[index].name));
            seen |= bit;
            if (!reader.colon() || !read_field(reader, fields[index], out)) return false;
        }
        for (std::size_t index = 0; index < fields.size(); ++index) {
            if (seen & (std::uint64_t{1} << index)) continue;
            if (fields[index].presence == FieldPresence::Required) {
                return reader.fail(fmt::format("missing field `{}`", fields[index].name));
            }
            fields[index].set_default(out);
        }
        return reader.end_object();
    }
    if (next == '[') {
        if (!reader.begin_array()) return false;
        bool first = true;
        for (std::size_t index = 0; index < fields.size(); ++index) {
            JsonReader::Step step = reader.next_element(first);
            if (step == JsonReader::Step::Failed) return false;
            if (step == JsonReader::Step::End) {
                for (std::size_t rest = index; rest < fields.size(); ++rest) {
                    if (fields[rest].presence != FieldPresence::Defaulted) {
                        return reader.fail(
                            fmt::format("invalid length {}, expected {}", index, record.length_description));
                    }
                }
                for (std::size_t rest = index; rest < fields.size(); ++rest) fields[rest].set_default(out);
                break;
            }
            if (!read_field(reader, fields[index], out)) return false;
        }
        return reader.end_array();
    }
    return reader.invalid_type(record.description);
}

template <class Record>
void write_record(JsonWriter& writer, const JsonRecord<Record>& record, const Record& value) {
    writer.begin_object();
    for (const JsonField<Record>& field : record.fields) {
        writer.plain_key(field.name);
        field.write(writer, value);
    }
    writer.end_object();
}

template <class T>
concept JsonRecordType = requires(const T* tag) {
    { json_record_of(tag) };
};

template <JsonRecordType T>
bool read_value(JsonReader& reader, T& out) {
    return read_record(reader, json_record_of(static_cast<const T*>(nullptr)), out);
}

template <JsonRecordType T>
void write_value(JsonWriter& writer, const T& value) {
    write_record(writer, json_record_of(static_cast<const T*>(nullptr)), value);
}

// A `std::variant` whose alternatives are all records, written externally
// tagged: {"Name":{...fields...}}. `names` lists the variants in order.
template <class Variant, std::size_t Index>
bool read_variant_alternative(JsonReader& reader, Variant& out) {
    return read_value(reader, out.template emplace<Index>());
}

template <class Variant, std::size_t... Index>
constexpr auto variant_alternative_readers(std::index_sequence<Index...>) {
    return std::array<bool (*)(JsonReader&, Variant&), sizeof...(Index)>{
        &read_variant_alternative<Variant, Index>...};
}

template <class Variant>
bool read_struct_variant(JsonReader& reader, std::span<const std::string_view> names, Variant& out) {
    static constexpr auto kReaders =
        variant_alternative_readers<Variant>(std::make_index_sequence<std::variant_size_v<Variant>>{});
    EnumForm form = EnumForm::Name;
    std::size_t index = 0;
    if (!read_enum_tag(reader, names, form, index)) return false;
    if (form == EnumForm::Name) return reader.fail("invalid type: unit variant, expected struct variant");
    return kReaders[index](reader, out) && end_enum_object(reader);
}

template <class Variant>
void write_struct_variant(JsonWriter& writer, std::span<const std::string_view> names, const Variant& value) {
    writer.begin_object();
    writer.plain_key(names[value.index()]);
    std::visit([&writer](const auto& alternative) { write_value(writer, alternative); }, value);
    writer.end_object();
}

}  // namespace tavorline
