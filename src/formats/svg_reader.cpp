#include "formats/svg_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <map>
#include <optional>

#include "base/numeric.h"
#include "doc/colors.h"
#include "doc/document.h"

namespace tavorline {

namespace {

// One tag found by the scanner: its lower-cased name and its attributes
// (lower-cased names; a later repeat replaces an earlier value). Values hold
// the file's bytes unchanged, one byte a character.
struct SvgElement {
    std::string name;
    std::map<std::string, std::string> attributes;
};

// White space as the reader sees it: ASCII blanks, and the bytes 0x85 and
// 0xA0, which stand for next-line and no-break space when a byte is read as
// a character.
bool is_svg_space(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte == ' ' || (byte >= '\t' && byte <= '\r') || byte == 0x85 || byte == 0xA0;
}

bool is_ascii_alphanumeric(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool is_attribute_name_char(char c) { return is_ascii_alphanumeric(c) || c == ':' || c == '-'; }

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && is_svg_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_svg_space(text.back())) text.remove_suffix(1);
    return text;
}

// A decimal float: optional sign, digits with an optional fraction (or a
// fraction alone), optional exponent. Values beyond the float range do not
// parse, however large; values too small for it read as zero.
std::optional<float> parse_decimal(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t number_start = i;
    auto digits = [&] {
        std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - start;
    };
    std::size_t whole = digits();
    std::size_t fraction = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        fraction = digits();
    }
    if (whole == 0 && fraction == 0) return std::nullopt;
    // The exponent, held far beyond any place the digits can add to it.
    constexpr std::int64_t kExponentBound = std::int64_t{1} << 50;
    std::int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool exponent_negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponent_negative = text[i++] == '-';
        const std::size_t exponent_start = i;
        if (digits() == 0) return std::nullopt;
        for (std::size_t k = exponent_start; k < i; ++k) {
            exponent = std::min(exponent * 10 + (text[k] - '0'), kExponentBound);
        }
        if (exponent_negative) exponent = -exponent;
    }
    if (i != text.size()) return std::nullopt;
    std::string_view number = text.substr(number_start);
    float value = 0.0f;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Too large or too small, told by the place of the first non-zero
        // digit: no wider type holds every exponent a file may write.
        const std::string_view whole_digits = number.substr(0, whole);
        const std::string_view fraction_digits = fraction == 0 ? std::string_view() : number.substr(whole + 1, fraction);
        std::int64_t place = 0;
        if (const std::size_t first = whole_digits.find_first_not_of('0'); first != std::string_view::npos) {
            place = static_cast<std::int64_t>(whole - 1 - first);
        } else if (const std::size_t first_fraction = fraction_digits.find_first_not_of('0');
                   first_fraction != std::string_view::npos) {
            place = -static_cast<std::int64_t>(first_fraction + 1);
        } else {
            place = -kExponentBound;  // all zeros
        }
        if (place + exponent >= 0) return std::nullopt;
        value = 0.0f;
    } else if (error != std::errc() || end != number.data() + number.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

const std::string* attribute(const SvgElement& element, const char* name) {
    auto it = element.attributes.find(name);
    return it == element.attributes.end() ? nullptr : &it->second;
}

std::optional<float> number_attribute(const SvgElement& element, const char* name) {
    const std::string* value = attribute(element, name);
    if (!value) return std::nullopt;
    std::string_view text = trim(*value);
    while (text.ends_with("px")) text.remove_suffix(2);
    return parse_decimal(text);
}

float number_or(const SvgElement& element, const char* name, float fallback) {
    return number_attribute(element, name).value_or(fallback);
}

std::optional<Rgba> color_attribute(const SvgElement& element, const char* name) {
    const std::string* value = attribute(element, name);
    if (!value || *value == "none") return std::nullopt;
    return parse_hex_color(trim(*value));
}

bool is_shape_name(const std::string& name) {
    return name == "rect" || name == "circle" || name == "ellipse" || name == "line" || name == "polygon" ||
           name == "polyline";
}

// Elements that draw nothing themselves: what they hold is read or counted
// on its own.
bool draws_nothing(const std::string& name) {
    return name == "g" || name == "defs" || name == "title" || name == "desc" || name == "metadata";
}

// Attributes of a group or the root that style what they hold and that the
// reader does not apply (their `opacity` it does).
constexpr const char* kInheritedAttributes[] = {"fill",      "stroke",       "stroke-width",  "style", "class",
                                                "transform", "fill-opacity", "stroke-opacity"};
// Attributes of a shape that the reader does not apply.
constexpr const char* kUnappliedShapeAttributes[] = {"style", "class", "transform"};

// How many names of each kind are told.
constexpr std::size_t kNamesTold = 6;

void note_name(std::vector<std::string>& names, bool& more, const std::string& name) {
    if (std::find(names.begin(), names.end(), name) != names.end()) return;
    if (names.size() == kNamesTold) {
        more = true;
        return;
    }
    names.push_back(name);
}

void note_attribute(SvgSkips& skips, const std::string& name) {
    note_name(skips.attribute_names, skips.more_attribute_names, name);
}

template <std::size_t N>
void note_attributes(SvgSkips& skips, const SvgElement& element, const char* const (&names)[N]) {
    for (const char* name : names) {
        if (element.attributes.count(name)) note_attribute(skips, name);
    }
}

// A colour given that is neither "none" nor one the reader takes.
void note_unread_color(SvgSkips& skips, const SvgElement& element, const char* name) {
    const std::string* value = attribute(element, name);
    if (value && *value != "none" && !parse_hex_color(trim(*value))) note_attribute(skips, name);
}

// An opacity as a number or a percentage, held to 0…1; nothing when the value
// is neither.
std::optional<float> opacity_value(std::string_view text) {
    text = trim(text);
    const bool percent = text.ends_with('%');
    if (percent) text.remove_suffix(1);
    std::optional<float> value = parse_decimal(text);
    if (!value) return std::nullopt;
    return clamp_value(percent ? *value / 100.0f : *value, 0.0f, 1.0f);
}

// The element's opacity attribute `name`: 1 when it is absent, and 1 (told
// as not applied) when it cannot be read.
float opacity_attribute(const SvgElement& element, const char* name, SvgSkips& skips) {
    const std::string* value = attribute(element, name);
    if (!value) return 1.0f;
    if (std::optional<float> opacity = opacity_value(*value)) return *opacity;
    note_attribute(skips, name);
    return 1.0f;
}

// The colour at the given opacity, stored premultiplied.
std::optional<Rgba> at_opacity(std::optional<Rgba> color, float opacity) {
    if (!color) return std::nullopt;
    const auto alpha = saturate_cast<std::uint8_t>(std::round(opacity * static_cast<float>(color->a)));
    const Rgba straight = unpremultiplied(*color);
    return premultiplied(straight.r, straight.g, straight.b, alpha);
}

// A rect that covers the page whatever its size, in one colour (which may
// have a fill-opacity, as a translucent page colour is written).
bool is_page_background(const SvgElement& element) {
    auto whole = [&](const char* name) {
        const std::string* value = attribute(element, name);
        return value && trim(*value) == "100%";
    };
    auto at_origin = [&](const char* name) { return !attribute(element, name) || number_or(element, name, 1.0f) == 0.0f; };
    return element.name == "rect" && whole("width") && whole("height") && at_origin("x") && at_origin("y") &&
           !attribute(element, "rx") && !attribute(element, "stroke") && !attribute(element, "opacity") &&
           color_attribute(element, "fill").has_value();
}

void read_attributes(std::string_view tag, SvgElement& element) {
    std::size_t position = 0;
    while (true) {
        const std::size_t equals = tag.find('=', position);
        if (equals == std::string_view::npos) return;
        std::size_t name_end = equals;
        while (name_end > 0 && is_svg_space(tag[name_end - 1])) --name_end;
        std::size_t name_start = name_end;
        while (name_start > 0 && is_attribute_name_char(tag[name_start - 1])) --name_start;
        const std::string name = ascii_lower(tag.substr(name_start, name_end - name_start));

        std::size_t cursor = equals + 1;
        while (cursor < tag.size() && is_svg_space(tag[cursor])) ++cursor;
        std::string value;
        if (cursor < tag.size() && (tag[cursor] == '"' || tag[cursor] == '\'')) {
            const std::size_t close = tag.find(tag[cursor], cursor + 1);
            const std::size_t value_end = close == std::string_view::npos ? tag.size() : close;
            value = std::string(tag.substr(cursor + 1, value_end - cursor - 1));
            position = close == std::string_view::npos ? tag.size() : close + 1;
        } else {
            position = cursor;
        }
        if (!name.empty()) element.attributes[name] = std::move(value);
    }
}

std::optional<Shape> shape_of(const SvgElement& element, std::size_t& points_read) {
    const std::string& name = element.name;
    auto n = [&](const char* attribute_name) { return number_or(element, attribute_name, 0.0f); };
    if (name == "rect") {
        const float x = n("x"), y = n("y");
        return Rect{{x, y}, {x + n("width"), y + n("height")}, n("rx"), true};
    }
    if (name == "circle") return Ellipse{{n("cx"), n("cy")}, {n("r"), n("r")}, true};
    if (name == "ellipse") return Ellipse{{n("cx"), n("cy")}, {n("rx"), n("ry")}, true};
    if (name == "line") return Line{{n("x1"), n("y1")}, {n("x2"), n("y2")}};
    Path path;
    path.closed = name == "polygon";
    if (const std::string* points = attribute(element, "points")) {
        const std::vector<float> numbers = svg_number_tokens(*points);
        points_read += numbers.size() / 2;
        if (points_read > kMaxSvgPoints) return std::nullopt;
        path.points.reserve(numbers.size() / 2);
        for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) path.points.push_back({numbers[i], numbers[i + 1]});
    }
    return path;
}

// Scans the tags in order; `wanted` sees each element name first (and
// whether a namespace prefix came before a colon), and only wanted elements
// get their attributes read and go to `visit` (with whether the tag closes
// itself), which returns false to stop the scan; `leave` sees the lower-cased
// name of each closing tag. Nothing is kept between tags.
template <class Wanted, class Visit, class Leave>
void for_each_svg_element(std::string_view text, Wanted wanted, Visit visit, Leave leave) {
    std::size_t position = 0;
    while (true) {
        const std::size_t open = text.find('<', position);
        if (open == std::string_view::npos) return;
        const std::size_t close = text.find('>', open + 1);
        if (close == std::string_view::npos) return;  // an unterminated tag ends the scan
        const std::string_view tag = text.substr(open + 1, close - open - 1);
        position = close + 1;
        std::size_t name_length = 0;
        if (tag.starts_with('/')) {
            while (name_length + 1 < tag.size() && is_ascii_alphanumeric(tag[name_length + 1])) ++name_length;
            if (name_length > 0) leave(ascii_lower(tag.substr(1, name_length)));
            continue;
        }
        while (name_length < tag.size() && is_ascii_alphanumeric(tag[name_length])) ++name_length;
        if (name_length == 0) continue;  // comments, declarations
        SvgElement element;
        element.name = ascii_lower(tag.substr(0, name_length));
        const bool prefixed = name_length < tag.size() && tag[name_length] == ':';
        if (!wanted(element.name, prefixed)) continue;
        read_attributes(tag, element);
        if (!visit(element, trim(tag).ends_with('/'))) return;
    }
}

}  // namespace

std::vector<float> svg_number_tokens(std::string_view text) {
    std::vector<float> numbers;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (is_svg_space(text[i]) || text[i] == ',')) ++i;
        const std::size_t start = i;
        while (i < text.size() && !is_svg_space(text[i]) && text[i] != ',') ++i;
        if (i > start) {
            if (auto value = parse_decimal(text.substr(start, i - start))) numbers.push_back(*value);
        }
    }
    return numbers;
}

std::string describe_svg_skips(const SvgSkips& skips) {
    auto listed = [](const std::vector<std::string>& names, bool more) {
        std::string text;
        for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
        return more ? text + ", …" : text;
    };
    std::string text;
    if (skips.elements > 0) {
        text = fmt::format("{} element{} skipped ({})", skips.elements, skips.elements == 1 ? "" : "s",
                           listed(skips.element_names, skips.more_element_names));
    }
    if (!skips.attribute_names.empty()) {
        if (!text.empty()) text += "; ";
        text += "attributes not applied: " + listed(skips.attribute_names, skips.more_attribute_names);
    }
    return text;
}

Result<Document> parse_svg_document(std::string_view text, SvgSkips* skips) {
    Document document = new_default_document(800.0f, 600.0f);
    Page& page = current_page_mut(document);
    std::size_t shapes = 0;
    std::size_t points_read = 0;
    std::optional<std::string> refusal;
    SvgSkips unused;
    SvgSkips& skipped = skips ? *skips : unused;
    skipped = {};
    // A page is transparent unless the file paints its background.
    page.transparent_bg = true;
    // The opacity each open group (or root) gives what it holds, the product
    // of its own and those around it: one entry per open group, up to the
    // depth limit.
    std::vector<float> group_opacity;
    std::size_t open_groups = 0;
    auto held_opacity = [&] { return group_opacity.empty() ? 1.0f : group_opacity.back(); };
    auto enter_group = [&](const SvgElement& element, bool closes_itself) {
        note_attributes(skipped, element, kInheritedAttributes);
        if (closes_itself) return;  // holds nothing
        ++open_groups;
        if (open_groups > kMaxSvgOpacityDepth) {
            if (opacity_attribute(element, "opacity", skipped) != 1.0f) note_attribute(skipped, "opacity");
            return;
        }
        group_opacity.push_back(held_opacity() * opacity_attribute(element, "opacity", skipped));
    };
    auto leave = [&](const std::string& name) {
        if ((name != "g" && name != "svg") || open_groups == 0) return;
        if (open_groups <= kMaxSvgOpacityDepth) group_opacity.pop_back();
        --open_groups;
    };
    auto wanted = [&](const std::string& name, bool prefixed) {
        if (name == "svg" || name == "g" || is_shape_name(name)) return true;
        // Elements of another namespace are not SVG's: no viewer draws them.
        if (!prefixed && !draws_nothing(name)) {
            ++skipped.elements;
            note_name(skipped.element_names, skipped.more_element_names, name);
        }
        return false;
    };
    auto visit = [&](const SvgElement& element, bool closes_itself) {
        if (element.name == "g") {
            enter_group(element, closes_itself);
            return true;
        }
        if (element.name == "svg") {
            enter_group(element, closes_itself);
            const std::optional<float> width = number_attribute(element, "width");
            const std::optional<float> height = number_attribute(element, "height");
            if (width && height && *width > 0.0f && *height > 0.0f) {
                if (*width > kMaxSvgPageSide || *height > kMaxSvgPageSide ||
                    static_cast<double>(*width) * static_cast<double>(*height) > kMaxSvgPagePixels) {
                    refusal = fmt::format("SVG page of {:.0f} × {:.0f} px is too large to open", *width, *height);
                    return false;
                }
                document.width = page.width = *width;
                document.height = page.height = *height;
            }
            // Shapes are read in user units: a view box other than the page would scale or move them.
            if (const std::string* view_box = attribute(element, "viewbox")) {
                if (svg_number_tokens(*view_box) != std::vector<float>{0.0f, 0.0f, page.width, page.height}) {
                    note_attribute(skipped, "viewBox");
                }
            }
            return true;
        }
        // The page background as the writer puts it, before any shape: the
        // page's colour, not an object, and no shape against the limit.
        if (shapes == 0 && held_opacity() == 1.0f && is_page_background(element)) {
            page.bg_color = *at_opacity(color_attribute(element, "fill"),
                                        opacity_attribute(element, "fill-opacity", skipped));
            page.transparent_bg = false;
            return true;
        }
        if (++shapes > kMaxSvgShapes) {
            refusal = fmt::format("SVG holds more than {} shapes; it was not opened", kMaxSvgShapes);
            return false;
        }
        std::optional<Shape> shape = shape_of(element, points_read);
        if (!shape) {
            refusal = fmt::format("SVG holds more than {} points; it was not opened", kMaxSvgPoints);
            return false;
        }
        note_attributes(skipped, element, kUnappliedShapeAttributes);
        note_unread_color(skipped, element, "fill");
        note_unread_color(skipped, element, "stroke");
        std::optional<Rgba> fill =
            at_opacity(color_attribute(element, "fill"), opacity_attribute(element, "fill-opacity", skipped));
        std::optional<Rgba> stroke =
            at_opacity(color_attribute(element, "stroke"), opacity_attribute(element, "stroke-opacity", skipped));
        if (element.name == "line") {
            if (!stroke) stroke = fill;
            fill.reset();
        }
        Obj object = new_object(std::move(*shape), fill, stroke);
        object.width = number_or(element, "stroke-width", 1.0f);
        object.opacity = held_opacity() * opacity_attribute(element, "opacity", skipped);
        page.layers[0].objects.push_back(std::move(object));
        return true;
    };
    for_each_svg_element(text, wanted, visit, leave);
    if (refusal) return make_error(*refusal);
    sync_current_state(page);
    return document;
}

}  // namespace tavorline
