/*
 * Builds documents, pages, animation states and objects with their defaults, and keeps page and
 * state data consistent. A page's `layers` are the working copy, while each animation state owns a
 * full copy of its own; `sync_current_state` writes the working copy into the current state, and
 * `select_state` swaps in another. Other functions name a shape by its kind, measure group
 * nesting, switch effects on or off and check a bitmap's pixel buffer against its size.
 */
#include "doc/document.h"

#include <algorithm>
#include <cassert>
#include <fmt/format.h>

#include "base/numeric.h"
#include "base/utf8.h"

namespace tavorline {

std::size_t current_page_index(const Document& doc) {
    // At least one page is required, as size() - 1 would wrap on an empty list;
    // `ensure_document_has_page` provides one. An index past the end reads as the last page, and
    // the stored index is not corrected.
    assert(!doc.pages.empty());
    return std::min(doc.current_page, doc.pages.size() - 1);
}

const Page& current_page_ref(const Document& doc) { return doc.pages[current_page_index(doc)]; }

Page& current_page_mut(Document& doc) { return doc.pages[current_page_index(doc)]; }

std::string shown_document_name(const Document& doc) { return terminal_safe(doc.name); }

std::vector<Layer> default_layers() {
    Layer layer;
    layer.name = "Layer 1";
    // Copied before the web fields are set, so the two layers differ only in name and in the web
    // flag.
    Layer web = layer;
    web.name = "Web Layer";
    web.is_web_layer = true;
    return {layer, web};
}

AnimationState new_state(std::string name) {
    AnimationState state;
    state.name = std::move(name);
    state.delay_cs = 7;
    state.layers = default_layers();
    return state;
}

Page new_page(std::string name, float width, float height) {
    Page page;
    page.name = std::move(name);
    page.width = width;
    page.height = height;
    page.bg_color = opaque(255, 255, 255);
    page.transparent_bg = false;
    page.layers = default_layers();
    AnimationState state = new_state("State 1");
    // Replaces the layers `new_state` made with a copy of the page's, so page and first state
    // begin identical.
    state.layers = page.layers;
    page.states.push_back(std::move(state));
    page.current_state = 0;
    return page;
}

std::vector<StylePreset> default_style_presets() {
    std::vector<StylePreset> presets;
    // Black keeps its zeros at any alpha, so the shadow colours are written directly; the
    // translucent white and cyan ones have to go through `premultiplied`.
    presets.push_back({"Tavorline Amber Button", opaque(232, 163, 61), opaque(196, 118, 26),
                       opaque(140, 85, 15), 2.0f,
                       {DropShadow{4.0f, 45.0f, 4.0f, Rgba{0, 0, 0, 140}, true}}});
    presets.push_back({"RV8 Web Gloss Blue", opaque(66, 158, 224), opaque(32, 104, 168),
                       opaque(25, 80, 120), 1.5f,
                       {Bevel{2.0f, premultiplied(255, 255, 255, 180), Rgba{0, 0, 0, 140}, true}}});
    presets.push_back({"Neon Outer Glow", opaque(35, 35, 48), std::nullopt, opaque(0, 220, 255), 2.0f,
                       {Glow{6.0f, premultiplied(0, 220, 255, 160), false, true}}});
    presets.push_back({"Soft Card Shadow", opaque(255, 255, 255), opaque(238, 242, 248),
                       opaque(210, 215, 222), 1.0f,
                       {DropShadow{6.0f, 90.0f, 8.0f, Rgba{0, 0, 0, 90}, true}}});
    return presets;
}

Document new_default_document(float width, float height) {
    Document doc;
    doc.name = "Untitled-1.lx.png";
    doc.width = width;
    doc.height = height;
    doc.dpi = 144;
    // The first page takes the document's own size.
    doc.pages.push_back(new_page("Page 1", width, height));
    doc.current_page = 0;
    doc.zoom = 1.0f;
    doc.pan = {0.0f, 0.0f};
    doc.dirty = false;
    doc.styles = default_style_presets();
    doc.optimize = OptimizeSettings{};
    doc.urls = {kRepositoryUrl, kWikiUrl, "index.html"};
    return doc;
}

// Call this before reading or replacing states, or edits made on the page's layers are missing
// from them. A page without states gets one from its layers. The returned reference holds only
// until `states` grows or is reassigned.
AnimationState& sync_current_state(Page& page) {
    if (page.states.empty()) {
        AnimationState state = new_state("State 1");
        state.layers = page.layers;
        page.states.push_back(std::move(state));
        page.current_state = 0;
        return page.states.back();
    }
    // A current index past the end writes into the last state but is itself left unchanged.
    AnimationState& state = page.states[std::min(page.current_state, page.states.size() - 1)];
    state.layers = page.layers;
    return state;
}

void select_state(Page& page, std::size_t index) {
    // Must come before the layers are replaced, or unsaved edits to the old state would be
    // overwritten. Going from state 0 to state 1 first stores the working layers in state 0. It
    // also runs when the index turns out to be out of range; the selection then stays as it was.
    sync_current_state(page);
    if (index >= page.states.size()) return;
    page.current_state = index;
    page.layers = page.states[index].layers;
}

std::string default_object_name(const Shape& shape) {
    struct Namer {
        std::string operator()(const Rect& r) const {
            return r.corner_radius > 0.0f ? "Rounded Rectangle" : "Rectangle";
        }
        std::string operator()(const Ellipse&) const { return "Ellipse"; }
        std::string operator()(const Line&) const { return "Line"; }
        // A ratio of 0.5 makes a star; from 0.99 up the inner points lie so close to the outer
        // ones that it is named a polygon.
        std::string operator()(const Polygon& p) const { return p.star_inner < 0.99f ? "Star" : "Polygon"; }
        std::string operator()(const Path&) const { return "Path"; }
        // A text object is named after its whole content, uncut, and falls back to the kind when
        // that is empty.
        std::string operator()(const Text& t) const { return t.text.empty() ? "Text" : t.text; }
        std::string operator()(const Gradient&) const { return "Gradient"; }
        std::string operator()(const Bitmap&) const { return "Bitmap"; }
        std::string operator()(const Slice& s) const { return s.is_hotspot ? "Hotspot" : "Slice"; }
        std::string operator()(const SymbolInstance& s) const {
            // Ids count from 0 and names from 1, so id 0 reads "Symbol 1".
            return fmt::format("Symbol {}", s.symbol_id + 1);
        }
        std::string operator()(const Group& g) const {
            return fmt::format("Group ({} objects)", g.children.size());
        }
    };
    // The visitor needs an overload for every alternative of `Shape`, here and in
    // `object_kind_name`; a new kind has to be added to both.
    return std::visit(Namer{}, shape);
}

Obj new_object(Shape shape, std::optional<Rgba> fill, std::optional<Rgba> stroke) {
    Obj object;
    // The name has to be taken before the next line moves the shape away.
    object.name = default_object_name(shape);
    object.kind = std::move(shape);
    object.fill = fill;
    object.stroke = stroke;
    return object;
}

std::string_view object_kind_name(const Shape& shape) {
    struct Kind {
        // Comparisons with NaN are false, so a NaN radius or ratio reads plain.
        std::string_view operator()(const Rect& r) const { return r.corner_radius > 0.0f ? "Rounded Rect" : "Rectangle"; }
        std::string_view operator()(const Ellipse&) const { return "Ellipse"; }
        std::string_view operator()(const Line&) const { return "Line"; }
        std::string_view operator()(const Polygon& p) const { return p.star_inner < 0.99f ? "Star" : "Polygon"; }
        std::string_view operator()(const Path&) const { return "Vector Path"; }
        std::string_view operator()(const Text&) const { return "Text"; }
        std::string_view operator()(const Gradient&) const { return "Gradient"; }
        std::string_view operator()(const Bitmap&) const { return "Bitmap"; }
        std::string_view operator()(const Slice& s) const { return s.is_hotspot ? "Web Hotspot" : "Web Slice"; }
        std::string_view operator()(const SymbolInstance&) const { return "Symbol Instance"; }
        std::string_view operator()(const Group&) const { return "Group"; }
    };
    return std::visit(Kind{}, shape);
}

Document clone_document(const Document& doc) { return doc; }
Page clone_page(const Page& page) { return page; }
Obj clone_object(const Obj& object) { return object; }

bool ensure_document_has_page(Document& doc) {
    bool added = false;
    if (doc.pages.empty()) {
        doc.pages.push_back(new_page("Page 1", doc.width, doc.height));
        added = true;
    }
    // Runs over a page just added as well, which already has its layers and passes untouched.
    for (Page& page : doc.pages) {
        if (page.layers.empty()) {
            page.layers = default_layers();
            // The current state receives the new layers too; otherwise it would still hold its old
            // ones and differ from the page.
            sync_current_state(page);
            added = true;
        }
    }
    // True also when no page was added but one had its layers filled in.
    return added;
}

// Counts levels of nesting by recursion: a plain object is 0, an empty group 1, and a group
// holding a group of rectangles 2.
std::size_t group_depth(const Obj& object) {
    const Group* group = std::get_if<Group>(&object.kind);
    if (!group) return 0;
    std::size_t deepest = 0;
    for (const Obj& child : group->children) deepest = std::max(deepest, group_depth(child));
    return deepest + 1;
}

bool effect_enabled(const LiveEffect& effect) {
    // Works for whichever effect is held, provided every alternative of `LiveEffect` has an
    // `enabled` field.
    return std::visit([](const auto& e) { return e.enabled; }, effect);
}

void set_effect_enabled(LiveEffect& effect, bool enabled) {
    std::visit([enabled](auto& e) { e.enabled = enabled; }, effect);
}

PixelGrid bitmap_pixel_grid(const Bitmap& bitmap) {
    // The recorded pixel size counts only when both sides are at least 1; 640 × 0 or a NaN side
    // falls through to the object's size for both.
    if (bitmap.pixel_size.x >= 1.0f && bitmap.pixel_size.y >= 1.0f) {
        return {saturate_cast<std::size_t>(bitmap.pixel_size.x),
                saturate_cast<std::size_t>(bitmap.pixel_size.y)};
    }
    // Sides are floored but never below 1: a size of 10.7 × 0.4 gives a grid of 10 × 1. NaN also
    // gives 1, since the comparison inside std::max is then false and its first argument is
    // returned.
    return {saturate_cast<std::size_t>(std::floor(std::max(1.0f, bitmap.size.x))),
            saturate_cast<std::size_t>(std::floor(std::max(1.0f, bitmap.size.y)))};
}

bool bitmap_pixels_match_grid(const Bitmap& bitmap) {
    PixelGrid grid = bitmap_pixel_grid(bitmap);
    auto bytes = rgba_byte_count(grid.width, grid.height);
    // An empty byte count makes this false before `pixels` is touched; otherwise `pixels` must be
    // set.
    return bytes && *bytes == bitmap.pixels->size();
}

}  // namespace tavorline
