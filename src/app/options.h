#pragma once

// Option records the state holds for dialogs, panels and the assistant.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavorline {

struct PageSetup {
    std::uint8_t paper = 0;  // 0 Letter
    bool landscape = false;
    float margin_in = 0.5f;
    float scale_percent = 100.0f;
    bool fit_artwork = true;
    bool print_overlays = false;  // stored and shown; the print sheet holds the artwork only

    friend bool operator==(const PageSetup&, const PageSetup&) = default;
};

enum class BrowserMode : std::uint8_t { Open, Import, Save, Export };

// One listed entry of the file browser. Its attributes and lower-cased name
// are read once, when the folder is listed, so sorting and every frame's
// filter never touch the file system.
struct BrowserEntry {
    std::string path;          // the folder joined with the entry's name
    std::string name;          // the file name as shown (terminal_safe)
    std::string lowered_name;  // full Unicode lower-casing
    std::optional<std::string> extension;  // lower-cased; none for "x", ".x" and ".."
    bool is_folder = false;
    bool has_attributes = false;  // size and time could be read (links followed)
    std::uint64_t size = 0;
    std::int64_t modified_seconds = 0;  // since the epoch
};

// The rows the file browser showed last, kept while the listing and the
// filter stay the same, so a frame with an unchanged search does no work.
struct BrowserRowCache {
    std::uint64_t listing = 0;  // `browser_listing` the rows were made from
    std::size_t entry_count = 0;
    std::string query;
    bool by_type = false;
    std::size_t type_filter = 0;
    std::vector<std::size_t> rows;
    bool valid = false;
};

// A file the browser's Save or Export would write over, waiting for the
// Replace or Cancel answer.
struct BrowserReplaceQuestion {
    std::string path;
    std::vector<std::string> open_in;  // names of the other tabs that hold the file, as shown
};

// What waits on the answer to "changed on disk" besides the save itself.
enum class DiskChangeFollowUp : std::uint8_t {
    None,
    SaveAllAndQuit,  // Save All & Quit goes on with the other documents, then quits
    CloseTab,        // the Save Changes? prompt's tab closes, and the close queue goes on
};

// A save that would write over a file changed on disk since its document
// last read or wrote it, waiting for Replace, Save As… or Cancel.
struct DiskChangeQuestion {
    std::uint64_t document = 0;  // open id of the document to save
    std::string path;            // its file
    DiskChangeFollowUp then = DiskChangeFollowUp::None;
};

// The file name field: the text it shows (the name with its control
// characters and bytes that are not UTF-8 escaped), the name that text was
// made from, and the name the text stands for now. A name set other than
// by typing makes the text again.
struct BrowserNameText {
    std::string shown;
    std::string made_from;
    std::string name;
};

// What the file list last scrolled its highlighted row into view for.
struct BrowserRevealKey {
    std::uint64_t listing = 0;
    std::string file_name;
    std::string query;
    std::size_t type_filter = 0;
    BrowserMode mode = BrowserMode::Open;
    bool operator==(const BrowserRevealKey&) const = default;
};

struct BrowserPlace {
    std::string label;
    std::string path;
};

// The unit of the Canvas Size dialog's width and height fields.
enum class SizeUnit : std::uint8_t { Px, Mm, In, Pt, Percent };

struct Behavior {
    std::string event;
    std::string action;
    std::string argument;

    friend bool operator==(const Behavior&, const Behavior&) = default;
};

enum class ViewMode : std::uint8_t { Original, Preview, TwoUp, FourUp };
enum class RulerUnits : std::uint8_t { Px, In, Cm, Mm };

struct ChatMessage {
    std::string role;  // "user", "assistant" or "error"
    std::string text;
};

enum class AiContextScope : std::uint8_t { Selection, Page, Document };

}  // namespace tavorline
