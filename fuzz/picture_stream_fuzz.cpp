// Any bytes opened twice: from a file, read as it is decoded (PNG, JPEG and
// TIFF through their streaming readers, and the layered file's chunk walk),
// and from memory, as a pasted picture is. The two must agree: both open or
// both refuse, with the same message, the same picture pixel for pixel and
// the same document.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

#include "doc/document_json.h"
#include "formats/image_decode.h"
#include "formats/layered_png.h"

using namespace tavorline;

namespace {

[[noreturn]] void disagree(const char* what, const std::string& from_file, const std::string& from_memory) {
    std::fprintf(stderr, "file and memory disagree on %s:\n  file:   %.300s\n  memory: %.300s\n", what,
                 from_file.c_str(), from_memory.c_str());
    __builtin_trap();
}

template <class T>
std::string outcome(const Result<T>& result) {
    return result.ok() ? std::string("opened") : "refused: " + result.error();
}

std::string document_text(const Document& doc) {
    auto text = serialize_document(doc);
    return text.ok() ? text.value() : "unwritable: " + text.error();
}

// One file for every input, rewritten each time.
int input_file(std::span<const std::uint8_t> bytes) {
    static const int fd = ::memfd_create("picture", MFD_CLOEXEC);
    if (fd < 0 || ::ftruncate(fd, 0) != 0) __builtin_trap();
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n <= 0) __builtin_trap();
        done += static_cast<std::size_t>(n);
    }
    return fd;
}

// The pictures, compared and let go before the documents are opened: a
// header may promise a picture of a gigabyte.
void compare_pictures(int fd, std::span<const std::uint8_t> bytes) {
    auto from_file = decode_image_file(fd, bytes.size());
    auto from_memory = decode_image(bytes);
    if (outcome(from_file) != outcome(from_memory)) disagree("the picture", outcome(from_file), outcome(from_memory));
    if (!from_file.ok()) return;
    const RgbaImage& a = from_file.value();
    const RgbaImage& b = from_memory.value();
    if (a.width != b.width || a.height != b.height) {
        disagree("the picture's size", std::to_string(a.width) + "x" + std::to_string(a.height),
                 std::to_string(b.width) + "x" + std::to_string(b.height));
    }
    if (a.pixels != b.pixels) disagree("the pixels", "", "");
}

// A document that came from a picture holds what the decoders gave, compared
// above; an embedded one, read from at most the input's bytes, is compared
// whole.
void compare_documents(int fd, std::span<const std::uint8_t> bytes) {
    auto from_file = load_layered_png_file("fuzz.png", fd, bytes.size());
    auto from_memory = load_layered_png_reporting("fuzz.png", bytes);
    if (outcome(from_file) != outcome(from_memory)) disagree("the document", outcome(from_file), outcome(from_memory));
    if (!from_file.ok()) return;
    const LayeredPngLoad& a = from_file.value();
    const LayeredPngLoad& b = from_memory.value();
    if (a.document_chunk_unusable != b.document_chunk_unusable || a.document_chunk_error != b.document_chunk_error) {
        disagree("the document chunk", a.document_chunk_error, b.document_chunk_error);
    }
    // Only an embedded document carries the path it was read from.
    const bool embedded = a.document.file_path.has_value();
    if (embedded != b.document.file_path.has_value()) {
        disagree("where the document came from", embedded ? "embedded" : "picture",
                 embedded ? "picture" : "embedded");
    }
    if (embedded) {
        std::string text_from_file = document_text(a.document);
        std::string text_from_memory = document_text(b.document);
        if (text_from_file != text_from_memory) disagree("the document's content", text_from_file, text_from_memory);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    const int fd = input_file(bytes);
    compare_pictures(fd, bytes);
    compare_documents(fd, bytes);
    return 0;
}
