#pragma once

// The records of a document: values with public fields. Copying a record
// behaves as a deep copy, but objects, lists of objects and bitmap pixels are
// held copy-on-write (`doc/shared.h`): copies share them until one is written.
// Read them through `const` references; change an object only through
// `ObjectList::write(i)` and pixels only through `Bitmap::pixels.write()`,
// after recording the undo step (or making any other copy that must keep the
// old value).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "doc/shared.h"

namespace tavorline {

struct Vec2f {
    float x = 0.0f;
    float y = 0.0f;

    friend bool operator==(const Vec2f&, const Vec2f&) = default;
    friend Vec2f operator+(Vec2f a, Vec2f b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2f operator-(Vec2f a, Vec2f b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2f operator*(Vec2f a, float s) { return {a.x * s, a.y * s}; }
    friend Vec2f operator/(Vec2f a, float s) { return {a.x / s, a.y / s}; }
};

// A colour with red, green and blue premultiplied by alpha, as stored.
struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// Premultiplies a straight colour: each channel becomes round(v × a / 255).
constexpr Rgba premultiplied(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    auto scale = [a](std::uint8_t v) {
        return static_cast<std::uint8_t>((static_cast<unsigned>(v) * a + 127) / 255);
    };
    return Rgba{scale(r), scale(g), scale(b), a};
}

constexpr Rgba opaque(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return Rgba{r, g, b, 255}; }

enum class BlendMode : std::uint8_t { Normal, Multiply, Screen, Overlay, Darken, Lighten, Difference };

struct PathHandles {
    Vec2f incoming;
    Vec2f outgoing;

    friend bool operator==(const PathHandles&, const PathHandles&) = default;
};

struct GradientFill {
    Rgba start;
    Rgba end;
    Vec2f start_pos;
    Vec2f end_pos;

    friend bool operator==(const GradientFill&, const GradientFill&) = default;
};

// ---- Live effects ----

struct DropShadow {
    float distance = 0.0f;
    float angle_deg = 0.0f;
    float blur = 0.0f;
    Rgba color;
    bool enabled = true;
    friend bool operator==(const DropShadow&, const DropShadow&) = default;
};

struct InnerShadow {
    float distance = 0.0f;
    float blur = 0.0f;
    Rgba color;
    bool enabled = true;
    friend bool operator==(const InnerShadow&, const InnerShadow&) = default;
};

struct Glow {
    float radius = 0.0f;
    Rgba color;
    bool inner = false;
    bool enabled = true;
    friend bool operator==(const Glow&, const Glow&) = default;
};

struct Bevel {
    float width = 0.0f;
    Rgba highlight;
    Rgba shadow;
    bool enabled = true;
    friend bool operator==(const Bevel&, const Bevel&) = default;
};

struct GaussianBlur {
    float radius = 0.0f;
    bool enabled = true;
    friend bool operator==(const GaussianBlur&, const GaussianBlur&) = default;
};

struct ColorAdjust {
    float brightness = 0.0f;
    float contrast = 0.0f;
    float saturation = 0.0f;
    bool enabled = true;
    friend bool operator==(const ColorAdjust&, const ColorAdjust&) = default;
};

using LiveEffect = std::variant<DropShadow, InnerShadow, Glow, Bevel, GaussianBlur, ColorAdjust>;

bool effect_enabled(const LiveEffect& effect);
void set_effect_enabled(LiveEffect& effect, bool enabled);

// ---- Shapes ----

struct Obj;

struct Rect {
    Vec2f min;
    Vec2f max;
    float corner_radius = 0.0f;
    bool filled = true;
    friend bool operator==(const Rect&, const Rect&) = default;
};

struct Ellipse {
    Vec2f center;
    Vec2f radius;
    bool filled = true;
    friend bool operator==(const Ellipse&, const Ellipse&) = default;
};

struct Line {
    Vec2f a;
    Vec2f b;
    friend bool operator==(const Line&, const Line&) = default;
};

struct Polygon {
    Vec2f center;
    float radius = 0.0f;
    std::uint32_t sides = 5;
    float star_inner = 1.0f;
    float angle_rad = 0.0f;
    friend bool operator==(const Polygon&, const Polygon&) = default;
};

struct Path {
    std::vector<Vec2f> points;
    bool closed = false;
    std::vector<PathHandles> handles;
    friend bool operator==(const Path&, const Path&) = default;
};

struct Text {
    Vec2f at;
    std::string text;
    float size = 24.0f;
    bool bold = false;
    bool italic = false;
    std::string font_family;
    friend bool operator==(const Text&, const Text&) = default;
};

struct Gradient {
    Vec2f min;
    Vec2f max;
    Rgba from;
    Rgba to;
    bool radial = false;
    friend bool operator==(const Gradient&, const Gradient&) = default;
};

// A bitmap's RGBA bytes, shared between copies of the bitmap.
using PixelBuffer = Shared<std::vector<std::uint8_t>>;

struct Bitmap {
    Vec2f at;
    PixelBuffer pixels;
    Vec2f size;
    Vec2f pixel_size;
    friend bool operator==(const Bitmap&, const Bitmap&) = default;
};

struct Slice {
    Vec2f min;
    Vec2f max;
    std::string url;
    std::string alt;
    std::string target;
    std::string format;
    bool is_hotspot = false;
    friend bool operator==(const Slice&, const Slice&) = default;
};

struct SymbolInstance {
    std::uint64_t symbol_id = 0;
    Vec2f at;
    Vec2f scale{1.0f, 1.0f};
    friend bool operator==(const SymbolInstance&, const SymbolInstance&) = default;
};

struct Group {
    ObjectList children;
    friend bool operator==(const Group&, const Group&);
};

using Shape = std::variant<Rect, Ellipse, Line, Polygon, Path, Text, Gradient, Bitmap, Slice,
                           SymbolInstance, Group>;

// Variant tags, in declaration order (the JSON form's enumeration order).
enum class ShapeTag : std::uint8_t {
    Rect, Ellipse, Line, Polygon, Path, Text, Gradient, Bitmap, Slice, SymbolInstance, Group
};

inline ShapeTag shape_tag(const Shape& shape) { return static_cast<ShapeTag>(shape.index()); }

// The pixel grid of a bitmap: `pixel_size` when both sides are at least 1,
// else the floor of max(1, `size`) in each direction (saturated).
struct PixelGrid {
    std::size_t width = 0;
    std::size_t height = 0;
};
PixelGrid bitmap_pixel_grid(const Bitmap& bitmap);

// True when `pixels` holds exactly 4 × grid width × grid height bytes; every
// reader of pixels checks this before indexing.
bool bitmap_pixels_match_grid(const Bitmap& bitmap);

// ---- Triangulation cache ----

struct Triangle {
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    std::uint32_t c = 0;
    friend bool operator==(const Triangle&, const Triangle&) = default;
};

using TriangleList = std::vector<Triangle>;

// The outline last triangulated for an object and its result (nothing when the
// outline did not triangulate). Not part of a document's value: two objects
// compare equal whatever their caches hold. Copies of an object share it.
struct TriangulationCache {
    bool has_entry = false;
    std::vector<Vec2f> key;
    std::shared_ptr<const TriangleList> value;

    friend bool operator==(const TriangulationCache&, const TriangulationCache&) { return true; }
};

// ---- Objects, layers, states, pages, documents ----

struct Obj {
    Shape kind;
    std::optional<Rgba> fill;
    std::optional<GradientFill> gradient;
    std::optional<Rgba> stroke;
    float width = 1.0f;
    float opacity = 1.0f;
    BlendMode blend_mode = BlendMode::Normal;
    std::string name;
    bool visible = true;
    bool locked = false;
    std::vector<LiveEffect> effects;

    // Filled while the object is only read (the hit test and the painter).
    mutable TriangulationCache triangulation;

    friend bool operator==(const Obj&, const Obj&) = default;
};

inline bool operator==(const Group& a, const Group& b) { return a.children == b.children; }

struct Layer {
    std::string name;
    bool visible = true;
    bool locked = false;
    float opacity = 1.0f;
    BlendMode blend_mode = BlendMode::Normal;
    bool is_web_layer = false;
    ObjectList objects;

    friend bool operator==(const Layer&, const Layer&) = default;
};

struct AnimationState {
    std::string name;
    std::uint32_t delay_cs = 7;
    std::vector<Layer> layers;

    friend bool operator==(const AnimationState&, const AnimationState&) = default;
};

struct Page {
    std::string name;
    float width = 0.0f;
    float height = 0.0f;
    Rgba bg_color = opaque(255, 255, 255);
    bool transparent_bg = false;
    std::vector<Layer> layers;
    std::vector<AnimationState> states;
    std::size_t current_state = 0;
    std::vector<float> guides_h;
    std::vector<float> guides_v;

    friend bool operator==(const Page&, const Page&) = default;
};

struct SymbolDef {
    std::uint64_t id = 0;
    std::string name;
    std::string kind;
    ObjectList objects;

    friend bool operator==(const SymbolDef&, const SymbolDef&) = default;
};

struct StylePreset {
    std::string name;
    std::optional<Rgba> fill;
    std::optional<Rgba> gradient_end;
    std::optional<Rgba> stroke;
    float stroke_width = 1.0f;
    std::vector<LiveEffect> effects;

    friend bool operator==(const StylePreset&, const StylePreset&) = default;
};

struct OptimizeSettings {
    std::string format = "PNG32";
    std::string palette = "Adaptive";
    std::uint8_t quality = 90;
    std::uint8_t dither = 0;
    bool transparency = true;
    Rgba matte = opaque(255, 255, 255);

    friend bool operator==(const OptimizeSettings&, const OptimizeSettings&) = default;
};

// Names an open document for as long as the editor runs: tabs and floating
// windows are keyed by it, so they follow their document when tabs change
// places. It is never saved and is no part of the document's value, so two
// documents compare equal whatever their ids.
struct OpenDocumentId {
    std::uint64_t value = 0;  // 0: none given yet

    friend bool operator==(const OpenDocumentId&, const OpenDocumentId&) { return true; }
};

// The size of the canvas the document's view was last drawn in, so that a
// fitted page can be fitted again when it is shown in another room. Like
// the open id, it is never saved and no part of the document's value.
struct ViewRoom {
    Vec2f size;  // (0, 0): not drawn yet

    friend bool operator==(const ViewRoom&, const ViewRoom&) { return true; }
};

// What a file was when a document last read or wrote it: which file (its
// device and inode), its size and its modification time to the nanosecond.
// A file saved again or replaced since differs in one of them.
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modified_ns = 0;  // since the epoch

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

struct Document {
    std::string name;
    float width = 0.0f;
    float height = 0.0f;
    std::uint32_t dpi = 144;
    std::vector<Page> pages;
    std::size_t current_page = 0;
    float zoom = 1.0f;
    Vec2f pan;
    bool dirty = false;
    std::vector<SymbolDef> symbols;
    std::vector<StylePreset> styles;
    OptimizeSettings optimize;
    std::vector<std::string> urls;
    std::optional<std::string> file_path;
    // What `file_path` was when the document last read or wrote it; none
    // when not known (no file, or a workspace of an older editor). Not in
    // the document's JSON: the workspace keeps it beside.
    std::optional<FileStamp> file_stamp;
    OpenDocumentId open_id;
    ViewRoom view_room;

    friend bool operator==(const Document&, const Document&) = default;
};

// Largest number of corners or star points for which a polygon's outline is
// built; `sides` read from a file may be anything up to 2^32 − 1.
inline constexpr std::uint32_t kMaxPolygonSides = 1000;

// Deepest group nesting (`group_depth`) a document may hold, so that every
// written document reads back within the JSON reader's limit of 127 nested
// arrays and objects: an object of an animation state sits 11 levels deep in
// the workspace snapshot, each group adds 4 and a path's handles 5 more, so
// 11 + 4 × 27 + 5 = 124 fits and one more group does not. Operations that
// make groups refuse deeper nesting; the JSON reader and writer refuse it too.
inline constexpr std::size_t kMaxGroupDepth = 27;

}  // namespace tavorline
