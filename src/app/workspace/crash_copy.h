#pragma once

// What the last auto-save put in the workspace, document by document: the
// next auto-save writes again only the documents that changed since, and
// the rule after each frame tells, without writing anything, whether the
// workspace still holds what the user sees.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "doc/model.h"

namespace tavorline {

// How the documents the workspace would hold differ from what the last
// auto-save wrote of them.
enum class DocumentsChange : std::uint8_t {
    None,
    Edited,   // only their content (an edit, a drag, the view)
    Session,  // what comes back: a tab opened, closed or switched to, a save, Save As, a rename, a discard
};

struct CrashCopyDocument {
    std::uint64_t open_id = 0;
    Document doc;  // as it was written; it shares its data with the open document
    // Its text in the snapshot; none when its bitmaps alone pass the
    // workspace's limit or the writer refused it (`refusal`).
    std::optional<std::string> text;
    std::optional<std::string> refusal;
};

struct CrashCopy {
    bool written = false;  // an auto-save ran in this process
    // The documents as the snapshot lists them (the tabs, then those kept
    // for a later start), with the active tab and whether the unsaved tabs
    // were being discarded.
    std::vector<CrashCopyDocument> documents;
    std::size_t active = 0;
    bool discarding = false;
};

}  // namespace tavorline
