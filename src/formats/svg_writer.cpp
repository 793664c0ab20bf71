/*
 * Turns the current page of a document into SVG text, visiting its layers and objects in order and
 * returning each object as a string. `write_svg_document` starts the one counter used for the
 * whole text. `write_svg_object` takes a number from it, turns the object's colours, width and
 * opacity into attribute text, and visits the shape; a group calls it again for its children with
 * the same counter. Gradient ids are built from these numbers, so every object of one text must be
 * written with the same counter. The document is only read.
 */
#include "formats/svg_writer.h"

#include <algorithm>
#include <fmt/format.h>

#include "base/numeric.h"
#include "doc/document.h"
#include "formats/markup_text.h"
#include "formats/svg_paths/path_data.h"
#include "geometry/geometry.h"

namespace tavorline {

namespace {

// x, y, width, height of a box given by two corners.
struct SvgBox {
    float x, y, width, height;
};

// The corners may come in any order: (10, 40) and (4, 50) give x 4, y 40, width 6, height 10. SVG
// does not accept a negative width or height.
SvgBox corner_box(Vec2f a, Vec2f b) {
    const float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(std::max(a.x, b.x) - x, 0.0f), std::max(std::max(a.y, b.y) - y, 0.0f)};
}

std::string box_attributes(const SvgBox& box) {
    return fmt::format("x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\"", plain_number(box.x), plain_number(box.y),
                       plain_number(box.width), plain_number(box.height));
}

// The exact text matters: the gradient and group writers compare it with "1.00" to decide whether
// to leave the attribute out.
std::string opacity_text(float opacity) { return fixed_number(clamp_value(opacity, 0.0f, 1.0f), 2); }

// Picks the shapes whose fill the object's gradient replaces. An open path is written with no fill
// and a line has only a stroke, so neither can show one.
bool takes_object_gradient(const Shape& shape) {
    if (const auto* path = std::get_if<Path>(&shape)) return path->closed;
    return std::holds_alternative<Rect>(shape) || std::holds_alternative<Ellipse>(shape) ||
           std::holds_alternative<Polygon>(shape) || std::holds_alternative<Text>(shape);
}

std::string stop_pair(Rgba start, Rgba end) {
    return fmt::format("<stop offset=\"0%\" {}/><stop offset=\"100%\" {}/>",
                       paint_attributes("stop-color", "stop-opacity", start),
                       paint_attributes("stop-color", "stop-opacity", end));
}

// The object gradient in page coordinates across the object's box; a
// gradient whose ends meet becomes its mean colour from top to bottom, mixed
// premultiplied as the canvas mixes it.
std::string object_gradient_definition(const GradientFill& gradient, const Bounds& box, const std::string& id) {
    // The gradient's positions are fractions of the box: for a box from (10, 20) to (110, 70), a
    // start of (0, 0.5) and an end of (1, 0.5) give a line from (10, 45) to (110, 45).
    const Vec2f size = box.max - box.min;
    float x1 = box.min.x + gradient.start_pos.x * size.x, y1 = box.min.y + gradient.start_pos.y * size.y;
    float x2 = box.min.x + gradient.end_pos.x * size.x, y2 = box.min.y + gradient.end_pos.y * size.y;
    Rgba start = gradient.start, end = gradient.end;
    // The squared length is compared, so ends up to about a millionth of a unit apart count as one
    // point. SVG would paint such a gradient in its last stop colour alone.
    if ((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1) <= 1e-12f) {
        x1 = box.min.x;
        y1 = box.min.y;
        x2 = box.min.x;
        y2 = box.max.y;
        // The added 0.5 makes the cast round instead of cut: 10 and 13 give 11.5 + 0.5, so 12.
        auto mean = [](std::uint8_t a, std::uint8_t b) {
            float v = static_cast<float>(a) * 0.5f + static_cast<float>(b) * 0.5f + 0.5f;
            return static_cast<std::uint8_t>(clamp_value(v, 0.0f, 255.0f));
        };
        // The right side is worked out in full from the old colours before either is assigned, so
        // both stops get the same mean.
        start = end = Rgba{mean(start.r, end.r), mean(start.g, end.g), mean(start.b, end.b), mean(start.a, end.a)};
    }
    return fmt::format(
        "<defs><linearGradient id=\"{}\" gradientUnits=\"userSpaceOnUse\" x1=\"{}\" y1=\"{}\" x2=\"{}\" y2=\"{}\">{}"
        "</linearGradient></defs>",
        id, plain_number(x1), plain_number(y1), plain_number(x2), plain_number(y2), stop_pair(start, end));
}

// A visitor with one overload per kind of shape. The strings are finished attribute text that the
// overloads paste in. `counter` is a reference, so the numbers that a group's children take carry
// on in the caller, even though the overloads are const.
struct ElementWriter {
    const Obj& object;
    std::uint64_t number;
    std::uint64_t& counter;
    std::string fill;    // the fill's attributes: colour and, when translucent, opacity
    std::string stroke;  // the same for the stroke
    std::string stroke_width;
    std::string opacity;

    std::string paint() const {
        return fmt::format("{} {} stroke-width=\"{}\" opacity=\"{}\"", fill, stroke, stroke_width, opacity);
    }

    std::string operator()(const Rect& rect) const {
        std::string corner;
        // A radius of zero or less leaves `rx` and `ry` out, which SVG draws as square corners.
        if (rect.corner_radius > 0.0f) {
            corner = fmt::format(" rx=\"{}\" ry=\"{}\"", plain_number(rect.corner_radius), plain_number(rect.corner_radius));
        }
        return fmt::format("<rect {}{} {}/>", box_attributes(corner_box(rect.min, rect.max)), corner, paint());
    }

    std::string operator()(const Ellipse& ellipse) const {
        // A radius can be negative here but not in SVG, so its size without the sign is written.
        return fmt::format("<ellipse cx=\"{}\" cy=\"{}\" rx=\"{}\" ry=\"{}\" {}/>", plain_number(ellipse.center.x),
                           plain_number(ellipse.center.y), plain_number(std::fabs(ellipse.radius.x)),
                           plain_number(std::fabs(ellipse.radius.y)), paint());
    }

    std::string operator()(const Line& line) const {
        return fmt::format("<line x1=\"{}\" y1=\"{}\" x2=\"{}\" y2=\"{}\" {} stroke-width=\"{}\" opacity=\"{}\"/>",
                           plain_number(line.a.x), plain_number(line.a.y), plain_number(line.b.x),
                           plain_number(line.b.y), stroke, stroke_width, opacity);
    }

    std::string operator()(const Polygon& polygon) const {
        // The bounds are measured from this same outline, so an object gradient spans the
        // polygon's real corners.
        const std::vector<Vec2f> points = polygon_points(polygon.center.x, polygon.center.y, polygon.radius,
                                                         polygon.sides, polygon.star_inner, polygon.angle_rad);
        return fmt::format("<polygon points=\"{}\" {}/>", svg_point_list_one_decimal(points), paint());
    }

    std::string operator()(const Path& path) const {
        // SVG fills an open polyline as if its ends were joined, and in black when no fill is
        // given, so an open path must say "none" outright.
        const std::string path_fill = path.closed ? fill : "fill=\"none\"";
        const std::string rest =
            fmt::format("{} {} stroke-width=\"{}\" opacity=\"{}\"", path_fill, stroke, stroke_width, opacity);
        // `points` can hold only straight pieces; a path with curves needs the commands of a
        // `path` element.
        if (path_has_curves(path)) return fmt::format("<path d=\"{}\" {}/>", svg_path_data(path), rest);
        return fmt::format("<{} points=\"{}\" {}/>", path.closed ? "polygon" : "polyline",
                           svg_point_list(path.points), rest);
    }

    std::string operator()(const Text& text) const {
        // Text gets the fill but no stroke. The font name stands inside quotes and the text
        // between tags, so each goes through its own escaping.
        return fmt::format(
            "<text x=\"{}\" y=\"{}\" font-family=\"{}\" font-size=\"{}\" font-weight=\"{}\" font-style=\"{}\" "
            "{} opacity=\"{}\">{}</text>",
            plain_number(text.at.x), plain_number(text.at.y), escape_markup_attribute(text.font_family),
            plain_number(text.size), text.bold ? "bold" : "normal", text.italic ? "italic" : "normal", fill, opacity,
            escape_markup_text(text.text));
    }

    std::string operator()(const Gradient& gradient) const {
        // The prefix differs from the "obj_grad_" used for object gradients, so the two kinds of
        // id cannot meet.
        const std::string id = fmt::format("grad_{}", number);
        std::string definition;
        if (gradient.radial) {
            // With no geometry given, SVG centres the gradient in the box with a radius of half
            // the box.
            definition = fmt::format("<radialGradient id=\"{}\">{}</radialGradient>", id,
                                     stop_pair(gradient.from, gradient.to));
        } else {
            // Without `gradientUnits` these coordinates are fractions of the rect's box, so the
            // colours run from its top edge to its bottom edge.
            definition = fmt::format("<linearGradient id=\"{}\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">{}</linearGradient>",
                                     id, stop_pair(gradient.from, gradient.to));
        }
        // An opaque gradient stays as files have always had it.
        const std::string faded = opacity == "1.00" ? std::string() : fmt::format(" opacity=\"{}\"", opacity);
        return fmt::format("<defs>{}</defs><rect {} fill=\"url(#{})\"{}/>", definition,
                           box_attributes(corner_box(gradient.min, gradient.max)), id, faded);
    }

    std::string operator()(const Bitmap& bitmap) const {
        // The pixels are not written; a grey box of the displayed size marks the bitmap's place.
        return fmt::format("<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" fill=\"#cccccc\" stroke=\"#666666\"/>",
                           plain_number(bitmap.at.x), plain_number(bitmap.at.y), plain_number(bitmap.size.x),
                           plain_number(bitmap.size.y));
    }

    std::string operator()(const Group& group) const {
        // An opaque group stays as files have always had it.
        std::string out = opacity == "1.00" ? "<g>" : fmt::format("<g opacity=\"{}\">", opacity);
        // Children take their numbers after the group does: in a group numbered 3 the first child
        // is 4.
        for (const Obj& child : group.children) out += write_svg_object(child, counter);
        out += "</g>";
        return out;
    }

    std::string operator()(const Slice&) const { return {}; }
    std::string operator()(const SymbolInstance&) const { return {}; }
};

}  // namespace

std::string write_svg_object(const Obj& object, std::uint64_t& counter) {
    // Taken before the shape is visited, and by objects that write nothing as well. The first
    // object of a text gets 0.
    const std::uint64_t number = counter++;
    // Strokes thinner than 0.1 are written as 0.1; so is a width that is not a number, because the
    // comparison is then false.
    ElementWriter writer{object, number, counter, paint_attributes("fill", "fill-opacity", object.fill),
                         paint_attributes("stroke", "stroke-opacity", object.stroke),
                         plain_number(object.width > 0.1f ? object.width : 0.1f), opacity_text(object.opacity)};
    std::string definitions;
    if (object.gradient && takes_object_gradient(object.kind)) {
        // An object without bounds, such as a closed path with no points, keeps its plain fill.
        if (auto box = object_bounds(object)) {
            const std::string id = fmt::format("obj_grad_{}", number);
            definitions = object_gradient_definition(*object.gradient, *box, id);
            // Must be set before the visit below, which pastes `fill` into the element.
            writer.fill = fmt::format("fill=\"url(#{})\"", id);
        }
    }
    return definitions + std::visit(writer, object.kind);
}

std::string write_svg_document(const Document& document, bool page_background) {
    const Page& page = current_page_ref(document);
    std::string out = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{}\" height=\"{}\" viewBox=\"0 0 {} {}\">\n",
        plain_number(page.width), plain_number(page.height), plain_number(page.width), plain_number(page.height));
    // SVG paints in the order of the text, so the background has to come before the layers or it
    // would cover them.
    if (page_background && !page.transparent_bg) {
        out += fmt::format("  <rect width=\"100%\" height=\"100%\" {}/>\n",
                           paint_attributes("fill", "fill-opacity", page.bg_color));
    }
    std::uint64_t counter = 0;
    for (const Layer& layer : page.layers) {
        // Objects of skipped layers, like hidden objects below, take no number, so the ids in the
        // text depend on what is visible.
        if (!layer.visible || layer.is_web_layer) continue;
        std::string id = layer.name;
        // Quotes are taken out of the name altogether; the escaping then deals with what is left.
        std::erase(id, '"');
        out += fmt::format("  <g id=\"{}\" opacity=\"{}\">\n", escape_markup_attribute(id), opacity_text(layer.opacity));
        for (const Obj& object : layer.objects) {
            if (!object.visible) continue;
            out += "    ";
            out += write_svg_object(object, counter);
            out += '\n';
        }
        out += "  </g>\n";
    }
    out += "</svg>\n";
    return out;
}

}  // namespace tavorline
