/*
 * Turns the fill colour, the pointer position and a size into the strings of the readout, changing
 * nothing in the app. The size starts as the page's and is replaced by the bounds of the primary
 * object when there is one, so the page size is checked just when no object is selected.
 */
#include "app/panels/info_panel.h"

#include <fmt/format.h>

#include "app/edit/targets.h"
#include "app/editor_app.h"
#include "doc/document.h"
#include "formats/export.h"
#include "geometry/geometry.h"

namespace tavorline {

std::string info_number(float value) { return fmt::format("{:.0f}", value); }

InfoReadout info_readout(const EditorApp& app) {
    InfoReadout readout;
    readout.r = fmt::format("{}", app.fill_color.r);
    readout.g = fmt::format("{}", app.fill_color.g);
    readout.b = fmt::format("{}", app.fill_color.b);
    readout.a = fmt::format("{}", app.fill_color.a);
    if (app.pointer_doc_pos) {
        readout.x = info_number(app.pointer_doc_pos->x);
        readout.y = info_number(app.pointer_doc_pos->y);
    } else {
        readout.x = readout.y = "—";
    }
    const Page& page = current_page_ref(app.doc);
    float width = page.width, height = page.height;
    if (const Obj* object = primary_object(app)) {
        // An object without bounds leaves the page's width and height in place.
        if (auto box = object_bounds(*object)) {
            width = box->max.x - box->min.x;
            height = box->max.y - box->min.y;
        }
    } else if (!check_page_size(width, height).ok()) {
        // A page size from a file that no whole number of pixels gives.
        readout.w = readout.h = "—";
        return readout;
    }
    readout.w = info_number(width);
    readout.h = info_number(height);
    return readout;
}

}  // namespace tavorline
