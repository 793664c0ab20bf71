// Whatever text the workspace snapshot reader accepts must write back to a
// text that reads again and then writes the same bytes; documents inside it
// go through the same reader and nesting counter.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "app/workspace/workspace_snapshot.h"

using namespace tavorline;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    Result<WorkspaceSnapshot> read = deserialize_workspace_snapshot(text);
    if (!read.ok()) return 0;
    Result<std::string> written = serialize_workspace_snapshot(read.value());
    if (!written.ok()) {
        std::fprintf(stderr, "accepted snapshot does not write: %s\n", written.error().c_str());
        __builtin_trap();
    }
    Result<WorkspaceSnapshot> again = deserialize_workspace_snapshot(written.value());
    if (!again.ok()) {
        std::fprintf(stderr, "written snapshot does not read: %s\n", again.error().c_str());
        __builtin_trap();
    }
    Result<std::string> rewritten = serialize_workspace_snapshot(again.value());
    if (!rewritten.ok() || rewritten.value() != written.value()) {
        std::fprintf(stderr, "second write differs\n");
        __builtin_trap();
    }
    return 0;
}
