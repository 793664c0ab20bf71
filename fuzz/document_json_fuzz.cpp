// Whatever text the document reader accepts must write back to a text that
// reads again and then writes the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "doc/document_json.h"

using namespace tavorline;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Result<Document> read = deserialize_document(text);
    if (!read.ok()) return 0;
    Result<std::string> written = serialize_document(read.value());
    if (!written.ok()) {
        std::fprintf(stderr, "accepted document does not write: %s\n", written.error().c_str());
        __builtin_trap();
    }
    Result<Document> again = deserialize_document(written.value());
    if (!again.ok()) {
        std::fprintf(stderr, "written document does not read: %s\n", again.error().c_str());
        __builtin_trap();
    }
    Result<std::string> rewritten = serialize_document(again.value());
    if (!rewritten.ok() || rewritten.value() != written.value()) {
        std::fprintf(stderr, "second write differs\n");
        __builtin_trap();
    }
    return 0;
}
