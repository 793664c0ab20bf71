/*
 * Builds the captions of the Text menu and the lists of families and sizes it offers. text_choices
 * walks the current page's layers once, collecting families in order of use and passing sizes
 * through SizeSet, then sends the presets through the same filters so that one already in use is
 * not repeated. The label functions take the optional result of current_text and fall back to a
 * plain title when it is empty.
 */
#include "app/menus/text_menu.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <set>
#include <unordered_set>

#include "app/editor_app.h"
#include "app/menus/menu_rows.h"
#include "doc/document.h"

namespace tavorline {

bool same_text_size(float a, float b) { return std::abs(a - b) < kTextSizeTolerance; }

std::optional<CurrentText> current_text(const EditorApp& app) {
    const Obj* object = menu_primary_object(app);
    if (!object) return std::nullopt;
    const Text* text = std::get_if<Text>(&object->kind);
    if (!text) return std::nullopt;
    return CurrentText{text->font_family, text->size};
}

namespace {

// Sizes kept so far, ordered so that a new size is tested against its
// neighbours only; a pass over many texts stays quick.
class SizeSet {
public:
    // Adds the size unless a kept one lies within the tolerance.
    void add(float size) {
        // NaN goes straight to the list and stays out of kept_, because it would break the
        // ordering the multiset relies on.
        if (std::isnan(size)) {
            if (!has_nan_) sizes_.push_back(size);
            has_nan_ = true;
            return;
        }
        // The window is twice the tolerance on either side so that rounding in its bounds cannot
        // hide a neighbour; same_text_size then decides.
        auto from = kept_.lower_bound(size - 2.0f * kTextSizeTolerance);
        for (auto it = from; it != kept_.end() && *it <= size + 2.0f * kTextSizeTolerance; ++it) {
            if (same_text_size(*it, size)) return;
        }
        if (std::isinf(size)) {
            // Infinities are never within a tolerance of anything but only
            // one of each sign is listed.
            if (kept_.count(size)) return;
        }
        kept_.insert(size);
        sizes_.push_back(size);
    }

    std::vector<float> sorted() && {
        std::sort(sizes_.begin(), sizes_.end(), [](float a, float b) {
            // A total order: NaN after everything else.
            if (std::isnan(a) || std::isnan(b)) return !std::isnan(a) && std::isnan(b);
            return a < b;
        });
        return std::move(sizes_);
    }

private:
    std::multiset<float> kept_;
    std::vector<float> sizes_;
    bool has_nan_ = false;
};

}  // namespace

TextChoices text_choices(const EditorApp& app) {
    TextChoices choices;
    // The views point at strings held by the document and the presets, not at choices.families,
    // whose strings can move as the vector grows.
    std::unordered_set<std::string_view> seen_families;
    SizeSet sizes;
    for (const Layer& layer : current_page_ref(app.doc).layers) {
        for (const Obj& object : layer.objects) {
            const Text* text = std::get_if<Text>(&object.kind);
            if (!text) continue;
            if (seen_families.insert(text->font_family).second) choices.families.push_back(text->font_family);
            sizes.add(text->size);
        }
    }
    for (std::string_view family : FONT_FAMILY_PRESETS) {
        if (seen_families.insert(family).second) choices.families.emplace_back(family);
    }
    // Presets come after the page's sizes, so a text of size 12.005 keeps its entry and the preset
    // 12 is dropped.
    for (float size : TEXT_SIZE_PRESETS) sizes.add(size);
    choices.sizes = std::move(sizes).sorted();
    return choices;
}

// Rounding affects the label, not the value: sizes 12.2 and 12.4 are separate choices that both
// read "12 pt".
std::string text_size_label(float size) { return fmt::format("{:.0f} pt", size); }

std::string text_menu_caption(const std::optional<CurrentText>& current) {
    if (!current) return "Current selection: no text object";
    return fmt::format("Current text: {} · {}", current->family, text_size_label(current->size));
}

std::string font_submenu_label(const std::optional<CurrentText>& current) {
    std::string title = current ? fmt::format("Font: {}", current->family) : std::string("Font");
    return title + "  ▸";
}

std::string size_submenu_label(const std::optional<CurrentText>& current) {
    std::string title = current ? fmt::format("Size: {}", text_size_label(current->size)) : std::string("Size");
    return title + "  ▸";
}

}  // namespace tavorline
