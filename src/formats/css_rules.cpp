/*
 * Describes one object as a CSS rule, written line by line from its name, bounds, paint, shape and
 * live effects. Properties the object lacks are left out rather than written with defaults. The
 * name appears twice and is made harmless differently each time: split comment endings in the
 * heading, and a restricted character set in the class selector. Stored colours lose their
 * premultiplication on the way out, whereas effect colours are written with their channels as they
 * are.
 */
#include "formats/css_rules.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "doc/colors.h"
#include "doc/document.h"
#include "geometry/geometry.h"

namespace tavorline {

namespace {

// The object's name inside "/* … */": a "*/" in it would end the comment and
// turn the rest of the name into style rules.
std::string comment_text(std::string text) {
    for (std::size_t at = text.find("*/"); at != std::string::npos; at = text.find("*/", at)) {
        text.replace(at, 2, "* /");
    }
    return text;
}

bool is_ascii_alphanumeric(UChar32 c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A stored (premultiplied) colour as the canvas shows it: "#RRGGBB" when
// opaque, else its straight channels with its alpha.
std::string css_color(Rgba stored) {
    // CSS expects channels that are not multiplied by alpha, so they are divided out before
    // formatting.
    const Rgba straight = unpremultiplied(stored);
    if (straight.a == 255) return css_hex_color(straight);
    return fmt::format("rgba({},{},{},{:.2f})", straight.r, straight.g, straight.b,
                       static_cast<float>(straight.a) / 255.0f);
}

}  // namespace

// Alpha is ignored; callers that need it must write it themselves.
std::string css_hex_color(Rgba color) { return fmt::format("#{:02X}{:02X}{:02X}", color.r, color.g, color.b); }

std::string css_class_name(const std::string& name) {
    // Full lower-casing (root locale) first, so that "İ" and the like map as
    // Unicode says before the ASCII filter replaces what remains.
    icu::UnicodeString lowered = icu::UnicodeString::fromUTF8(name);
    // The root locale keeps the class name the same whatever language the user's system is set to.
    lowered.toLower(icu::Locale::getRoot());
    std::string result;
    // Steps by code point, so a character stored as two UTF-16 units gives one hyphen, not two.
    // "My Icon 2" becomes "my-icon-2".
    for (int32_t i = 0; i < lowered.length(); i = lowered.moveIndex32(i, 1)) {
        UChar32 c = lowered.char32At(i);
        result.push_back(is_ascii_alphanumeric(c) ? static_cast<char>(c) : '-');
    }
    // An empty name would otherwise leave a bare dot as the selector.
    return result.empty() ? "slice" : result;
}

std::string object_css_rules(const Obj& object) {
    std::string out;
    auto line = [&out](const std::string& text) {
        out += text;
        out += '\n';
    };
    line(fmt::format("/* {} ({}) */", comment_text(object.name), object_kind_name(object.kind)));
    line(fmt::format(".{} {{", css_class_name(object.name)));
    line("  position: absolute;");
    // An object without bounds gets no position or size lines, but the rest of the rule is still
    // written.
    if (auto box = object_bounds(object)) {
        line(fmt::format("  left: {:.0f}px;", box->min.x));
        line(fmt::format("  top: {:.0f}px;", box->min.y));
        line(fmt::format("  width: {:.0f}px;", std::max(box->max.x - box->min.x, 0.0f)));
        line(fmt::format("  height: {:.0f}px;", std::max(box->max.y - box->min.y, 0.0f)));
    }
    if (object.fill) line(fmt::format("  background-color: {};", css_color(*object.fill)));
    if (object.stroke && object.width > 0.0f) {
        // At least one pixel, since a stroke of 0.3 would otherwise round to 0px and vanish.
        line(fmt::format("  border: {:.0f}px solid {};", std::max(object.width, 1.0f), css_color(*object.stroke)));
    }
    if (const Rect* rect = std::get_if<Rect>(&object.kind); rect && rect->corner_radius > 0.0f) {
        line(fmt::format("  border-radius: {:.0f}px;", rect->corner_radius));
    } else if (std::holds_alternative<Ellipse>(object.kind)) {
        line("  border-radius: 50%;");
    }
    if (const Gradient* gradient = std::get_if<Gradient>(&object.kind)) {
        if (gradient->radial) {
            line(fmt::format("  background-image: radial-gradient({}, {});", css_color(gradient->from),
                             css_color(gradient->to)));
        } else {
            // In CSS, 180deg runs from top to bottom, so `from` is the upper colour.
            line(fmt::format("  background-image: linear-gradient(180deg, {}, {});", css_color(gradient->from),
                             css_color(gradient->to)));
        }
    }
    // Opacity this close to 1 is treated as opaque and gets no line.
    if (object.opacity < 0.999f) line(fmt::format("  opacity: {:.2f};", object.opacity));
    for (const LiveEffect& effect : object.effects) {
        if (!effect_enabled(effect)) continue;
        if (const DropShadow* shadow = std::get_if<DropShadow>(&effect)) {
            // Degrees to radians, then the polar offset is split into x and y: distance 10 at 30
            // degrees gives 9px and 5px after rounding. Positive y points down in CSS.
            float theta = shadow->angle_deg * 0.017453292f;
            line(fmt::format("  box-shadow: {:.0f}px {:.0f}px {:.0f}px rgba({},{},{},{:.2f});",
                             shadow->distance * std::cos(theta), shadow->distance * std::sin(theta), shadow->blur,
                             shadow->color.r, shadow->color.g, shadow->color.b,
                             static_cast<float>(shadow->color.a) / 255.0f));
        } else if (const Glow* glow = std::get_if<Glow>(&effect)) {
            // The space belongs to the "inset " text, so an outer glow starts directly with its
            // zero offsets.
            line(fmt::format("  box-shadow: {}0 0 {:.0f}px {};", glow->inner ? "inset " : "", glow->radius,
                             css_hex_color(glow->color)));
        } else if (const GaussianBlur* blur = std::get_if<GaussianBlur>(&effect)) {
            line(fmt::format("  filter: blur({:.1f}px);", blur->radius));
        }
    }
    line("}");
    return out;
}

}  // namespace tavorline
