#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/result.h"
#include "doc/model.h"

namespace tavorline {

// Opens, saves and writes documents and files; callers see only an error text.
class FormatFileService {
public:
    virtual ~FormatFileService() = default;
    virtual Result<Document> open(const std::string& path) const = 0;
    virtual Result<void> save(const Document& doc, const std::string& path) const = 0;
    // Errors read "Could not write the file: {}".
    virtual Result<void> write_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes) const = 0;
};

// The one implementation, shared by every state of the process.
std::shared_ptr<const FormatFileService> default_file_service();

}  // namespace tavorline
