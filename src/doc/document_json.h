#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "doc/model.h"

namespace tavorline {

// The document's JSON form: compact, every field in declaration order.
std::string serialize_document(const Document& doc);

// Strict reader; stops at the first error with its message and position.
Result<Document> deserialize_document(std::string_view text);

}  // namespace tavorline
