/*
 * Creates documents as new active tabs and fills in the New Document dialog's starting size from
 * what was copied. The tab routine does the shared work: it checks the size, puts the outgoing tab
 * away, then makes the new document both a list entry and the working copy. The template route
 * calls it first and then renames and fills the working copy. The clipboard route creates no
 * document; it sets the dialog's fields and visibility.
 */
#include "app/files/new_documents.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "app/demo.h"
#include "app/editor_app.h"
#include "app/files/document_tabs.h"
#include "app/object/pages.h"
#include "doc/document.h"
#include "geometry/geometry.h"

namespace tavorline {

namespace {

// The union of the copied objects' bounds; a NaN coordinate never wins.
std::optional<Vec2f> clipboard_objects_size(const std::vector<Obj>& objects) {
    // Starting from inverted infinities lets the first real bound replace each side. If no object
    // has bounds, the size comes out as minus infinity and the test below gives nothing. Boxes
    // spanning x 10 to 110 and 60 to 260 give a width of 250.
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    Vec2f lo{kInfinity, kInfinity}, hi{-kInfinity, -kInfinity};
    for (const Obj& object : objects) {
        auto bounds = object_bounds(object);
        if (!bounds) continue;
        if (bounds->min.x < lo.x) lo.x = bounds->min.x;
        if (bounds->min.y < lo.y) lo.y = bounds->min.y;
        if (bounds->max.x > hi.x) hi.x = bounds->max.x;
        if (bounds->max.y > hi.y) hi.y = bounds->max.y;
    }
    Vec2f size = hi - lo;
    if (!(size.x > 0.5f) || !(size.y > 0.5f)) return std::nullopt;
    return size;
}

}  // namespace

bool new_document_tab(EditorApp& app, float width, float height, std::uint32_t resolution, Rgba background,
                      bool transparent) {
    // The size can come from the clipboard or a typed field: check it as
    // every other page size from outside is checked.
    auto size = checked_canvas_size(width, height);
    if (!size.ok()) {
        app.status = size.error();
        return false;
    }
    width = size->x;
    height = size->y;
    // Both calls must run while `active_document` and `doc` still belong to the outgoing tab; the
    // lines below replace them.
    store_back(app);
    park_active_working_state(app);
    Document doc = new_default_document(width, height);
    // Taken before the push, so it is also the new tab's index: with two tabs open the name is
    // "Untitled-3.lx.png" and the index 2.
    std::size_t count = app.documents.size();
    doc.name = fmt::format("Untitled-{}.lx.png", count + 1);
    doc.dpi = resolution;
    Page& page = current_page_mut(doc);
    page.bg_color = background;
    page.transparent_bg = transparent;
    // The list gets a clone because the document itself is moved into the working copy below.
    app.documents.push_back(clone_document(doc));
    app.active_document = count;
    note_tab_activated(app, count);
    app.doc = std::move(doc);
    reset_working_state(app);
    app.current_file_path.reset();
    app.fit_view_requested = true;
    app.status = fmt::format("New document: {:.0f} × {:.0f} px @ {} dpi", width, height, resolution);
    return true;
}

bool new_document_from_template(EditorApp& app, std::string_view template_name, float width, float height) {
    if (!new_document_tab(app, width, height, 144, opaque(255, 255, 255), false)) return false;
    // The rename has to follow the tab's creation, which sets an "Untitled" name, and the status
    // below likewise replaces the one set there.
    std::string name(template_name);
    for (char& c : name) {
        if (c == ' ') c = '_';
    }
    app.doc.name = name + ".lx.png";
    build_demo_showcase(app);
    app.status = fmt::format("Created document from template: {}", template_name);
    return true;
}

void new_document_from_clipboard_size(EditorApp& app) {
    std::optional<Vec2f> size;
    if (app.system_clipboard) {
        OfferedImage image = app.system_clipboard->get_image();
        // The image on offer is what the user copied last: one that cannot be
        // read sizes nothing (the objects copied here earlier neither), and
        // the status says why.
        if (image && !image->ok()) {
            app.clipboard_size.reset();
            app.status = fmt::format("New Document not pre-sized: the clipboard's image cannot be used: {}", image->error());
            app.new_document_visible = true;
            return;
        }
        if (image && (*image)->width > 0 && (*image)->height > 0) {
            size = Vec2f{static_cast<float>((*image)->width), static_cast<float>((*image)->height)};
        }
    }
    // Reached with no image or one with a zero side; an unreadable image has already returned
    // above.
    if (!size && !app.clipboard.empty()) size = clipboard_objects_size(app.clipboard);
    if (size) {
        // The dialog gets whole pixels, while `clipboard_size` keeps the exact measure: a width of
        // 99.6 is offered as 100.
        app.new_doc_size = {std::max(std::round(size->x), 1.0f), std::max(std::round(size->y), 1.0f)};
        app.clipboard_size = size;
        app.status = fmt::format("New Document pre-sized to clipboard ({:.0f}×{:.0f} px)", size->x, size->y);
    } else {
        app.clipboard_size.reset();
    }
    app.new_document_visible = true;
}

}  // namespace tavorline
