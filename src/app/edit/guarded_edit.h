#pragma once

// Bounds every edit that runs by command or by request: running out of
// memory, or growing the document past its object limit, leaves the
// document as it was and says so, instead of ending the process.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "doc/document_json.h"
#include "doc/model.h"

namespace tavorline {

struct EditorApp;

// The count that the state's `object_limit` (kMaxDocumentObjects unless a
// test lowers it) bounds: the objects on every page's working layers, inside
// groups included, and in its symbols.

std::size_t count_document_objects(const Document& doc);

// "Not enough memory for {}".
std::string not_enough_memory(std::string_view what);

// Runs the edit. When it runs out of memory, the working document, the open
// tabs and the selection are put back as they were (with any undo step the
// edit recorded) and the error is "Not enough memory for {what}". When it
// would leave more than the state's object limit, the same is put back and
// the status (also the error) says that the edit was refused.
Result<std::string> run_guarded_edit(EditorApp& app, std::string_view what,
                                     const std::function<Result<std::string>()>& edit);

}  // namespace tavorline
