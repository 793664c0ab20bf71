/*
 * Builds ready-made objects around the centre of the current page and adds them to the document.
 * Each insert function first checks that a page with a layer exists, then records the undo step,
 * builds its geometry from offsets relative to the centre, wraps it with `new_object` and hands it
 * to `place`, which adds it, selects it and reports. Leaving before `push_history` keeps a refused
 * insert out of the undo list. Auto shapes are one object each, while library widgets are groups
 * of two parts.
 */
#include "app/object/insert_shapes.h"

#include <array>
#include <cmath>
#include <fmt/format.h>
#include <string>
#include <vector>

#include "app/edit/history.h"
#include "app/edit/object_ops.h"
#include "app/edit/selection.h"
#include "app/editor_app.h"
#include "doc/document.h"
#include "geometry/geometry.h"

namespace tavorline {

namespace {

// Indexed by the enumerator's value, so the order has to follow `AutoShapeKind`. A surplus name
// does not compile, but a missing one leaves an empty name at the end without any error.
constexpr std::array<std::string_view, kAutoShapeKindCount> kAutoShapeNames = {
    "Rounded Rectangle", "Star", "Smart Polygon", "Arrow", "Talk Bubble", "Pie",
    "Doughnut", "Spiral", "Cog / Gear", "Chamfer Rectangle", "L-Shape", "Cross",
};

// Objects need a page with a layer to land on.
bool can_insert(const EditorApp& app) {
    // The emptiness test short-circuits, so `current_page_ref` is asked only when there is a page.
    return !app.doc.pages.empty() && !current_page_ref(app.doc).layers.empty();
}

// Half the page size, so an 800 × 600 page gives 400, 300.
Vec2f page_center(const EditorApp& app) {
    const Page& page = current_page_ref(app.doc);
    return {page.width / 2.0f, page.height / 2.0f};
}

// The offsets are taken in drawing order. The first point is not repeated at the end, since the
// closed flag joins the last point to it.
Path closed_path(Vec2f c, std::initializer_list<Vec2f> offsets) {
    Path path;
    path.closed = true;
    for (Vec2f offset : offsets) path.points.push_back(c + offset);
    return path;
}

// `star_inner` is below 1 for the star (0.45) and the cog (0.78) and exactly 1 for the smart
// polygon.
Polygon polygon(Vec2f c, float radius, std::uint32_t sides, float star_inner) {
    Polygon shape;
    shape.center = c;
    shape.radius = radius;
    shape.sides = sides;
    shape.star_inner = star_inner;
    shape.angle_rad = 0.0f;
    return shape;
}

// `from` and `to` are corner offsets, not a size: {-70, -45} and {70, 45} around 400, 300 give
// corners at 330, 255 and 470, 345.
Rect rect(Vec2f c, Vec2f from, Vec2f to, float corner_radius) {
    return Rect{c + from, c + to, corner_radius, true};
}

// Every shape is described by offsets from `c`, so moving the centre moves the whole shape and
// changes nothing else.
Shape auto_shape(AutoShapeKind kind, Vec2f c) {
    switch (kind) {
    case AutoShapeKind::RoundedRectangle: return rect(c, {-70, -45}, {70, 45}, 16.0f);
    case AutoShapeKind::Star: return polygon(c, 64.0f, 5, 0.45f);
    case AutoShapeKind::SmartPolygon: return polygon(c, 60.0f, 6, 1.0f);
    case AutoShapeKind::Arrow:
        return closed_path(c, {{-70, -18}, {15, -18}, {15, -40}, {70, 0}, {15, 40}, {15, 18}, {-70, 18}});
    case AutoShapeKind::TalkBubble:
        return closed_path(c, {{-70, -45}, {70, -45}, {70, 25}, {-10, 25}, {-35, 55}, {-30, 25}, {-70, 25}});
    case AutoShapeKind::Pie:
    case AutoShapeKind::Doughnut: return Ellipse{c, {56.0f, 56.0f}, true};
    case AutoShapeKind::Spiral: {
        Path path;
        // 36 points, 0.35 rad apart, from distance 4 at i = 0 to 1.7 · 35 + 4 = 63.5 at i = 35.
        // The last angle is 12.25 rad, just under two turns. `closed` is not set here, unlike in
        // `closed_path`.
        for (int i = 0; i < 36; ++i) {
            float angle = 0.35f * static_cast<float>(i);
            float distance = 1.7f * static_cast<float>(i) + 4.0f;
            path.points.push_back({c.x + distance * std::cos(angle), c.y + distance * std::sin(angle)});
        }
        return path;
    }
    case AutoShapeKind::CogGear: return polygon(c, 62.0f, 12, 0.78f);
    case AutoShapeKind::ChamferRectangle: return rect(c, {-70, -45}, {70, 45}, 8.0f);
    case AutoShapeKind::LShape:
        return closed_path(c, {{-55, -55}, {-15, -55}, {-15, 15}, {55, 15}, {55, 55}, {-55, 55}});
    case AutoShapeKind::Cross:
        return closed_path(c, {{-20, -60}, {20, -60}, {20, -20}, {60, -20}, {60, 20}, {20, 20},
                               {20, 60}, {-20, 60}, {-20, 20}, {-60, 20}, {-60, -20}, {-20, -20}});
    }
    // Reached only by a value outside the enumerators. It gives the rounded rectangle, matching
    // the first name that `auto_shape_name` falls back to.
    return rect(c, {-70, -45}, {70, 45}, 16.0f);
}

// Places the object, makes it the only selection and reports.
void place(EditorApp& app, Obj object, std::string message) {
    // The index comes from adding the object, so selecting has to follow. The status is written
    // last, so this text is the one that stands.
    std::size_t index = add_object(app, std::move(object));
    select_only(app, index);
    app.status = std::move(message);
}

// ---- Common Library widgets ----

struct WidgetPart {
    Shape shape;
    // An empty fill or stroke is passed on to `new_object` as it is, so a part can leave out
    // either one.
    std::optional<Rgba> fill;
    std::optional<Rgba> stroke;
    const char* name = nullptr;  // nothing: the default name of the shape
};

WidgetPart box(Vec2f c, Vec2f from, Vec2f to, float radius, std::optional<Rgba> fill, std::optional<Rgba> stroke) {
    return {rect(c, from, to, radius), fill, stroke};
}

// `at` is the offset of the circle's centre from the widget centre; equal radii make the ellipse
// round.
WidgetPart circle(Vec2f c, Vec2f at, float radius, std::optional<Rgba> fill, std::optional<Rgba> stroke) {
    return {Ellipse{c + at, {radius, radius}, true}, fill, stroke};
}

// `at` is relative to the widget centre like the other parts' offsets. Labels carry a fill only,
// no stroke.
WidgetPart label(Vec2f c, std::string text, Vec2f at, float size, bool bold, Rgba fill) {
    Text shape;
    shape.at = c + at;
    shape.text = std::move(text);
    shape.size = size;
    shape.bold = bold;
    shape.italic = false;
    shape.font_family = "Sans-Serif";
    return {std::move(shape), fill, std::nullopt};
}

// The background, ring or track comes first and the label, dot or knob second;
// `insert_common_widget` keeps this order in the group's children. The fixed array size means a
// widget with a third part needs a new return type.
std::array<WidgetPart, 2> widget_parts(std::string_view name, Vec2f c) {
    const Rgba blue = opaque(56, 132, 238);
    const Rgba dark_blue = opaque(35, 96, 190);
    const Rgba white = opaque(255, 255, 255);
    const Rgba hint = opaque(120, 126, 138);
    // Shared by the text field and the dropdown, so the two keep the same frame.
    auto input_box = [&] { return box(c, {-110, -18}, {110, 18}, 4.0f, white, opaque(160, 166, 178)); };
    if (name == "Modal Card") {
        return {box(c, {-160, -100}, {160, 100}, 8.0f, opaque(248, 249, 252), opaque(190, 196, 208)),
                label(c, "Card Title", {-138, -78}, 18.0f, true, opaque(30, 34, 42))};
    }
    if (name == "Radio Button") {
        return {circle(c, {0, 0}, 10.0f, white, blue), circle(c, {0, 0}, 4.5f, blue, std::nullopt)};
    }
    if (name == "Progress Bar") {
        // The track is 240 wide and the bar on it runs from -120 to 40, which is 160, or two
        // thirds.
        return {box(c, {-120, -6}, {120, 6}, 6.0f, opaque(220, 224, 232), std::nullopt),
                box(c, {-120, -6}, {40, 6}, 6.0f, blue, std::nullopt)};
    }
    if (name == "Toggle Switch") {
        // A corner radius of 12 is half the height of 24, which rounds the ends fully. The knob
        // spans 3 to 21 across, leaving 3 before the right edge at 24: the "on" position.
        return {box(c, {-24, -12}, {24, 12}, 12.0f, opaque(52, 180, 110), std::nullopt),
                circle(c, {12, 0}, 9.0f, white, std::nullopt)};
    }
    if (name == "Primary Button") {
        // Built as locals because the names must be set before the parts are returned; the other
        // widgets leave `name` null.
        WidgetPart background = box(c, {-72, -20}, {72, 20}, 6.0f, blue, dark_blue);
        background.name = "Button Background";
        WidgetPart text = label(c, "Get Started", {-42, -10}, 16.0f, true, white);
        text.name = "Button Label";
        return {std::move(background), std::move(text)};
    }
    if (name == "Navigation Bar") {
        return {box(c, {-240, -22}, {240, 22}, 4.0f, opaque(36, 40, 48), std::nullopt),
                label(c, "Brand   Home   Features   Pricing   Docs", {-220, -9}, 14.0f, true, white)};
    }
    if (name == "Text Input Field") return {input_box(), label(c, "Enter text...", {-98, -8}, 13.0f, false, hint)};
    if (name == "Dropdown ComboBox") {
        return {input_box(), label(c, "Select option...  \u25BE", {-98, -8}, 13.0f, false, hint)};
    }
    if (name == "Checkbox (Checked)") {
        // The box ends 10 right of the centre and the label starts at 18, a gap of 8.
        return {box(c, {-10, -10}, {10, 10}, 4.0f, blue, dark_blue),
                label(c, "Enable option", {18, -9}, 14.0f, false, opaque(40, 44, 52))};
    }
    // Also the result for an unknown name, so the caller has no failure to handle; the group still
    // carries the name that was asked for.
    return {box(c, {-46, -13}, {46, 13}, 13.0f, opaque(232, 163, 61), std::nullopt),
            label(c, "NEW", {-24, -8}, 12.0f, true, white)};
}

}  // namespace

// The range is tested before the cast because the enum is one byte wide: index 256 would wrap to 0
// and pass as the first kind.
std::optional<AutoShapeKind> auto_shape_kind_at(std::size_t index) {
    if (index >= kAutoShapeKindCount) return std::nullopt;
    return static_cast<AutoShapeKind>(index);
}

std::string_view auto_shape_name(AutoShapeKind kind) {
    auto index = static_cast<std::size_t>(kind);
    return index < kAutoShapeNames.size() ? kAutoShapeNames[index] : kAutoShapeNames[0];
}

void insert_auto_shape(EditorApp& app, AutoShapeKind kind) {
    if (!can_insert(app)) return;
    push_history(app, "Insert Auto Shape");
    Obj object = new_object(auto_shape(kind, page_center(app)), app.fill_color, app.stroke_color);
    object.name = std::string(auto_shape_name(kind));
    object.width = 2.0f;
    place(app, std::move(object), fmt::format("Inserted Auto Shape: {}", auto_shape_name(kind)));
}

void add_shadow_card(EditorApp& app) {
    if (!can_insert(app)) return;
    push_history(app, "Add Shadow Card");
    Obj card = new_object(rect(page_center(app), {-120, -75}, {120, 75}, 12.0f), app.fill_color, app.stroke_color);
    card.name = "UI Card";
    card.effects = {DropShadow{6.0f, 45.0f, 8.0f, Rgba{0, 0, 0, 150}, true}};
    place(app, std::move(card), "Added UI Card with Drop Shadow");
}

void add_picture_frame(EditorApp& app) {
    if (!can_insert(app)) return;
    push_history(app, "Add Picture Frame");
    const Page& page = current_page_ref(app.doc);
    // The corners follow the page edges as they are, not reordered on a small page.
    Rect frame{{16.0f, 16.0f}, {page.width - 16.0f, page.height - 16.0f}, 6.0f, false};
    // With no fill, only the stroke is drawn and the page inside the frame stays visible.
    Obj object = new_object(frame, std::nullopt, app.stroke_color);
    object.name = "Picture Frame";
    object.width = 8.0f;
    place(app, std::move(object), "Added Picture Frame");
}

void insert_common_widget(EditorApp& app, std::string_view name) {
    if (!can_insert(app)) return;
    push_history(app, "Insert Common Library Widget");
    Group group;
    // The returned array lives until the loop ends, so each shape can be moved out of it.
    for (WidgetPart& part : widget_parts(name, page_center(app))) {
        Obj child = new_object(std::move(part.shape), part.fill, part.stroke);
        if (part.name) child.name = part.name;
        group.children.push_back(std::move(child));
    }
    // The group has no colours of its own; they belong to the children.
    Obj widget = new_object(std::move(group), std::nullopt, std::nullopt);
    widget.name = std::string(name);
    place(app, std::move(widget), fmt::format("Inserted Common Library widget: {}", name));
}

void add_web_slice(EditorApp& app, bool is_hotspot) {
    if (!can_insert(app)) return;
    push_history(app, is_hotspot ? "Add Hotspot" : "Add Slice");
    Vec2f c = page_center(app);
    Bounds area{c - Vec2f{80.0f, 30.0f}, c + Vec2f{80.0f, 30.0f}};
    const Page& page = current_page_ref(app.doc);
    // Both indices are checked against the page before use. If either is out of range, or the
    // object has no bounds, the 160 × 60 area stays.
    if (app.primary_selection && app.active_layer < page.layers.size()) {
        const Layer& layer = page.layers[app.active_layer];
        if (*app.primary_selection < layer.objects.size()) {
            if (auto bounds = object_bounds(layer.objects[*app.primary_selection])) area = *bounds;
        }
    }
    Slice slice;
    slice.min = area.min;
    slice.max = area.max;
    slice.url = kRepositoryUrl;
    slice.alt = "Tavorline Slice";
    slice.target = "_self";
    slice.format = "PNG32";
    slice.is_hotspot = is_hotspot;
    place(app, new_object(std::move(slice), std::nullopt, std::nullopt),
          is_hotspot ? "Web Hotspot created on Web Layer" : "Web Slice created on Web Layer");
    app.show_web_layers = true;
}

}  // namespace tavorline
