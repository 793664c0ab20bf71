#include "formats/file_service.h"

#include <cstdio>
#include <fmt/format.h>

namespace tavorline {

namespace {

class BasicFileService final : public FormatFileService {
public:
    Result<Document> open(const std::string& path) const override {
        return make_error(fmt::format("Cannot open {} yet", path));
    }
    Result<void> save(const Document&, const std::string& path) const override {
        return make_error(fmt::format("Cannot save {} yet", path));
    }
    Result<void> write_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes) const override {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file) return make_error(fmt::format("Could not write the file: {}", path));
        bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        ok = std::fclose(file) == 0 && ok;
        if (!ok) return make_error(fmt::format("Could not write the file: {}", path));
        return {};
    }
};

}  // namespace

std::shared_ptr<const FormatFileService> default_file_service() {
    static const auto service = std::make_shared<const BasicFileService>();
    return service;
}

}  // namespace tavorline
