/*
 * Writes a text as a JSON string through the document writer's escaper, and reads an object's own
 * string members into a map, skipping nested values.
 */
#include "net/json_text.h"

#include "doc/json_reader.h"
#include "doc/json_writer.h"

namespace tavorline {

std::string json_quote(std::string_view text) {
    std::string out;
    append_json_string(out, text);
    return out;
}

Result<JsonStrings> json_object_strings(std::string_view json) {
    JsonReader reader(json);
    if (reader.peek() != '{') {
        reader.invalid_type("an object");
        return make_error(reader.error());
    }
    JsonStrings members;
    bool read = read_object_members(reader, [&](std::string_view key) {
        if (reader.peek() != '"') {
            // Drops an earlier string of the same name: `{"a":"x","a":1}` gives no `a`.
            members.erase(std::string(key));
            return reader.skip_value();
        }
        return reader.read_string(members[std::string(key)]);
    });
    if (!read || !reader.finish()) return make_error(reader.error());
    return members;
}

}  // namespace tavorline
