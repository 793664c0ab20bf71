/*
 * Turns a drawing document into JSON text and back. A table of fields describes each record type,
 * and the json_record_of overloads hand these tables to shared read and write routines; variants,
 * blend modes and object lists have functions of their own. Writing first checks how deep the
 * groups nest and then walks the tables from Document down. Reading walks the same tables with a
 * running object count and a group depth kept in the JsonReader, then completes the document with
 * a page if needed and shares equal object lists. Both directions hold to the same group depth.
 */
#include "doc/document_json.h"

#include <utility>

#include <fmt/format.h>

#include "base/utf8.h"
#include "doc/document.h"
#include "doc/json_record.h"

namespace tavorline {

// Every record of the form is described once, by its table below; the
// declarations come first so that the tables can refer to each other (a
// group's children are objects, whose kind may be a group).
static const JsonRecord<Document>& json_record_of(const Document*);
static const JsonRecord<Page>& json_record_of(const Page*);
static const JsonRecord<AnimationState>& json_record_of(const AnimationState*);
static const JsonRecord<Layer>& json_record_of(const Layer*);
static const JsonRecord<SymbolDef>& json_record_of(const SymbolDef*);
static const JsonRecord<StylePreset>& json_record_of(const StylePreset*);
static const JsonRecord<OptimizeSettings>& json_record_of(const OptimizeSettings*);
static const JsonRecord<Obj>& json_record_of(const Obj*);
static const JsonRecord<GradientFill>& json_record_of(const GradientFill*);
static const JsonRecord<PathHandles>& json_record_of(const PathHandles*);
static const JsonRecord<Rect>& json_record_of(const Rect*);
static const JsonRecord<Ellipse>& json_record_of(const Ellipse*);
static const JsonRecord<Line>& json_record_of(const Line*);
static const JsonRecord<Polygon>& json_record_of(const Polygon*);
static const JsonRecord<Path>& json_record_of(const Path*);
static const JsonRecord<Text>& json_record_of(const Text*);
static const JsonRecord<Gradient>& json_record_of(const Gradient*);
static const JsonRecord<Bitmap>& json_record_of(const Bitmap*);
static const JsonRecord<Slice>& json_record_of(const Slice*);
static const JsonRecord<SymbolInstance>& json_record_of(const SymbolInstance*);
static const JsonRecord<Group>& json_record_of(const Group*);
static const JsonRecord<DropShadow>& json_record_of(const DropShadow*);
static const JsonRecord<InnerShadow>& json_record_of(const InnerShadow*);
static const JsonRecord<Glow>& json_record_of(const Glow*);
static const JsonRecord<Bevel>& json_record_of(const Bevel*);
static const JsonRecord<GaussianBlur>& json_record_of(const GaussianBlur*);
static const JsonRecord<ColorAdjust>& json_record_of(const ColorAdjust*);

// Declared ahead of the tables because field entries and the helper functions below use these
// types before the bodies appear near the end. Objects, groups and object lists refer to each
// other in a circle, so no order of definitions alone would do.
static bool read_value(JsonReader& reader, Shape& out);
static void write_value(JsonWriter& writer, const Shape& shape);
static bool read_value(JsonReader& reader, LiveEffect& out);
static void write_value(JsonWriter& writer, const LiveEffect& effect);
static bool read_value(JsonReader& reader, BlendMode& out);
static void write_value(JsonWriter& writer, BlendMode mode);
static bool read_value(JsonReader& reader, ObjectList& out);
static void write_value(JsonWriter& writer, const ObjectList& list);

namespace {

// The place of a name in this list stands for the place of the alternative in the Shape variant,
// so "Rect" goes with index 0 and "Group" with index 10. A new shape needs its name at the
// matching place. The names are part of the file form: changing one makes files written earlier
// unreadable under the new name.
constexpr std::string_view kShapeNames[] = {"Rect", "Ellipse", "Line", "Polygon", "Path", "Text",
                                            "Gradient", "Bitmap", "Slice", "SymbolInstance", "Group"};
// Ordered like the alternatives of LiveEffect, by the same rule as the shape names.
constexpr std::string_view kEffectNames[] = {"DropShadow", "InnerShadow", "Glow",
                                             "Bevel", "GaussianBlur", "ColorAdjust"};
// Ordered like the enumerators of BlendMode, since the reading and writing functions cast between
// index and enumerator: "Multiply" is read as static_cast<BlendMode>(1), and that value is written
// as "Multiply". Swapping two entries would silently change the blending of stored documents.
constexpr std::string_view kBlendModeNames[] = {"Normal",  "Multiply", "Screen",    "Overlay",
                                                "Darken", "Lighten",  "Difference"};

// An alternative added without a name stops the build here. Only the number of names is compared,
// so their order has to be kept by hand.
static_assert(std::size(kShapeNames) == std::variant_size_v<Shape>);
static_assert(std::size(kEffectNames) == std::variant_size_v<LiveEffect>);

constexpr auto kOptional = FieldPresence::Optional;
constexpr auto kDefaulted = FieldPresence::Defaulted;

// One wording for both directions: read_group_children fails with it while reading, and
// write_document returns it before writing.
std::string nesting_message() {
    return fmt::format("groups nested deeper than {} levels", kMaxGroupDepth);
}

// The text also serves as a mark: deserialize_document compares the start of an error with it to
// tell this failure from others. It is built in one place so that the two uses cannot drift apart.
std::string too_many_objects_message() {
    return fmt::format("the document holds more than {} objects, the most one document may hold",
                       kMaxDocumentObjects);
}

// The file path: a string, or null for none.
bool read_file_path(JsonReader& reader, Document& doc) {
    // The first character settles the type before anything is consumed: n leads to null, a quote
    // to a string, and anything else is reported as a wrong type.
    int next = reader.peek();
    if (next == 'n') {
        doc.file_path.reset();
        return reader.read_null("");
    }
    // emplace puts an empty string in the optional first, so the reader has a place to write into;
    // a path left from before is replaced.
    if (next != '"') return reader.invalid_type("path string");
    return reader.read_string(doc.file_path.emplace());
}

// JSON text has to be valid UTF-8, but a file system path may hold other bytes. Such a path is
// written as null, so the document can still be saved, and it comes back without a path when read.
void write_file_path(JsonWriter& writer, const Document& doc) {
    if (doc.file_path && !is_valid_utf8(*doc.file_path)) {
        writer.null();
        return;
    }
    write_value(writer, doc.file_path);
}

// Group children, with the group depth bounded so that whatever is read can
// be written again and read back, also inside the workspace snapshot.
bool read_group_children(JsonReader& reader, Group& group) {
    // Checked before the children are read, so deeply nested input stops here and cannot drive the
    // recursion further down the stack. With a limit of 2 and a depth starting at 0, a group
    // inside a group is read at depths 0 and 1, and a third one inside them meets depth 2 and
    // fails, even when its children list is empty.
    if (reader.record_depth >= kMaxGroupDepth) return reader.fail(nesting_message());
    ++reader.record_depth;
    bool ok = read_value(reader, group.children);
    // Taken back on failure as well as success, so that the depth counts only the groups now open
    // and sibling groups do not add up.
    --reader.record_depth;
    return ok;
}

// Does not check the depth itself; write_document has done that for the whole document before the
// first record is written.
void write_group_children(JsonWriter& writer, const Group& group) { write_value(writer, group.children); }

// The file path has its own pair of functions because of its null and UTF-8 rules; the last part
// of its entry clears the path. A field added here must also be counted in the length text given
// to TAVORLINE_JSON_RECORD below.
constexpr JsonField<Document> kDocumentFields[] = {
    json_field<&Document::name>("name"),
    json_field<&Document::width>("width"),
    json_field<&Document::height>("height"),
    json_field<&Document::dpi>("dpi"),
    json_field<&Document::pages>("pages"),
    json_field<&Document::current_page>("current_page"),
    json_field<&Document::zoom>("zoom"),
    json_field<&Document::pan>("pan"),
    json_field<&Document::dirty>("dirty"),
    json_field<&Document::symbols>("symbols"),
    json_field<&Document::styles>("styles"),
    json_field<&Document::optimize>("optimize"),
    json_field<&Document::urls>("urls"),
    {"file_path", &read_file_path, &write_file_path, kOptional,
     [](Document& doc) { doc.file_path.reset(); }},
};

// current_state is an index into states and is read without a check against their number here, so
// code that uses it has to test the range, as share_equal_object_lists does.
constexpr JsonField<Page> kPageFields[] = {
    json_field<&Page::name>("name"),
    json_field<&Page::width>("width"),
    json_field<&Page::height>("height"),
    json_field<&Page::bg_color>("bg_color"),
    json_field<&Page::transparent_bg>("transparent_bg"),
    json_field<&Page::layers>("layers"),
    json_field<&Page::states>("states"),
    json_field<&Page::current_state>("current_state"),
    json_field<&Page::guides_h>("guides_h"),
    json_field<&Page::guides_v>("guides_v"),
};

// A state's layers are copies of the page's as they were: their objects do
// not count against the document's limit.
bool read_state_layers(JsonReader& reader, AnimationState& state) {
    // With no counter set, the object list reader skips counting, also for groups inside these
    // layers. A page with 10 objects and two states of 10 objects each therefore adds 10 to the
    // count, not 30. The group depth is still enforced, as it is kept apart from the count.
    std::size_t* counting = std::exchange(reader.record_count, nullptr);
    bool ok = read_value(reader, state.layers);
    // Put back before the result is returned, whether or not the layers could be read; otherwise
    // objects read later would go uncounted.
    reader.record_count = counting;
    return ok;
}

void write_state_layers(JsonWriter& writer, const AnimationState& state) { write_value(writer, state.layers); }

// The layers go through read_state_layers instead of a plain field entry, since that is where
// counting is suspended.
constexpr JsonField<AnimationState> kAnimationStateFields[] = {
    json_field<&AnimationState::name>("name"),
    json_field<&AnimationState::delay_cs>("delay_cs"),
    {"layers", &read_state_layers, &write_state_layers},
};

constexpr JsonField<Layer> kLayerFields[] = {
    json_field<&Layer::name>("name"),
    json_field<&Layer::visible>("visible"),
    json_field<&Layer::locked>("locked"),
    json_field<&Layer::opacity>("opacity"),
    json_field<&Layer::blend_mode>("blend_mode"),
    json_field<&Layer::is_web_layer>("is_web_layer"),
    json_field<&Layer::objects>("objects"),
};

constexpr JsonField<SymbolDef> kSymbolDefFields[] = {
    json_field<&SymbolDef::id>("id"),
    json_field<&SymbolDef::name>("name"),
    json_field<&SymbolDef::kind>("kind"),
    json_field<&SymbolDef::objects>("objects"),
};

constexpr JsonField<StylePreset> kStylePresetFields[] = {
    json_field<&StylePreset::name>("name"),
    json_field<&StylePreset::fill>("fill", kOptional),
    json_field<&StylePreset::gradient_end>("gradient_end", kOptional),
    json_field<&StylePreset::stroke>("stroke", kOptional),
    json_field<&StylePreset::stroke_width>("stroke_width"),
    json_field<&StylePreset::effects>("effects"),
};

constexpr JsonField<OptimizeSettings> kOptimizeSettingsFields[] = {
    json_field<&OptimizeSettings::format>("format"),
    json_field<&OptimizeSettings::palette>("palette"),
    json_field<&OptimizeSettings::quality>("quality"),
    json_field<&OptimizeSettings::dither>("dither"),
    json_field<&OptimizeSettings::transparency>("transparency"),
    json_field<&OptimizeSettings::matte>("matte"),
};

// The kind field holds the Shape variant, and through it the records become recursive: an object
// may be a group whose children are again objects.
constexpr JsonField<Obj> kObjFields[] = {
    json_field<&Obj::kind>("kind"),
    json_field<&Obj::fill>("fill", kOptional),
    json_field<&Obj::gradient>("gradient", kOptional),
    json_field<&Obj::stroke>("stroke", kOptional),
    json_field<&Obj::width>("width"),
    json_field<&Obj::opacity>("opacity"),
    json_field<&Obj::blend_mode>("blend_mode"),
    json_field<&Obj::name>("name"),
    json_field<&Obj::visible>("visible"),
    json_field<&Obj::locked>("locked"),
    json_field<&Obj::effects>("effects"),
};

// Each position has its own filler, so the two ends are completed independently of each other: the
// start at the middle of the top edge, the end at the middle of the bottom edge.
constexpr JsonField<GradientFill> kGradientFillFields[] = {
    json_field<&GradientFill::start>("start"),
    json_field<&GradientFill::end>("end"),
    // A gradient given by its colours alone runs from the top edge down.
    json_field<&GradientFill::start_pos>("start_pos", kDefaulted,
                                         [](GradientFill& fill) { fill.start_pos = {0.5f, 0.0f}; }),
    json_field<&GradientFill::end_pos>("end_pos", kDefaulted,
                                       [](GradientFill& fill) { fill.end_pos = {0.5f, 1.0f}; }),
};

constexpr JsonField<PathHandles> kPathHandlesFields[] = {
    json_field<&PathHandles::incoming>("incoming"),
    json_field<&PathHandles::outgoing>("outgoing"),
};

constexpr JsonField<Rect> kRectFields[] = {
    json_field<&Rect::min>("min"),
    json_field<&Rect::max>("max"),
    json_field<&Rect::corner_radius>("corner_radius"),
    json_field<&Rect::filled>("filled"),
};

constexpr JsonField<Ellipse> kEllipseFields[] = {
    json_field<&Ellipse::center>("center"),
    json_field<&Ellipse::radius>("radius"),
    json_field<&Ellipse::filled>("filled"),
};

constexpr JsonField<Line> kLineFields[] = {
    json_field<&Line::a>("a"),
    json_field<&Line::b>("b"),
};

constexpr JsonField<Polygon> kPolygonFields[] = {
    json_field<&Polygon::center>("center"),
    json_field<&Polygon::radius>("radius"),
    json_field<&Polygon::sides>("sides"),
    json_field<&Polygon::star_inner>("star_inner"),
    json_field<&Polygon::angle_rad>("angle_rad"),
};

// The handles are marked kDefaulted without a filler of their own, unlike the gradient positions
// above.
constexpr JsonField<Path> kPathFields[] = {
    json_field<&Path::points>("points"),
    json_field<&Path::closed>("closed"),
    json_field<&Path::handles>("handles", kDefaulted),
};

constexpr JsonField<Text> kTextFields[] = {
    json_field<&Text::at>("at"),
    json_field<&Text::text>("text"),
    json_field<&Text::size>("size"),
    json_field<&Text::bold>("bold"),
    json_field<&Text::italic>("italic"),
    json_field<&Text::font_family>("font_family"),
};

constexpr JsonField<Gradient> kGradientFields[] = {
    json_field<&Gradient::min>("min"),
    json_field<&Gradient::max>("max"),
    json_field<&Gradient::from>("from"),
    json_field<&Gradient::to>("to"),
    json_field<&Gradient::radial>("radial"),
};

// The pixel list is read as it stands, whatever its length; users of the
// pixels check it against the grid (`bitmap_pixels_match_grid`).
constexpr JsonField<Bitmap> kBitmapFields[] = {
    json_field<&Bitmap::at>("at"),
    json_field<&Bitmap::pixels>("pixels"),
    json_field<&Bitmap::size>("size"),
    json_field<&Bitmap::pixel_size>("pixel_size", kDefaulted),
};

constexpr JsonField<Slice> kSliceFields[] = {
    json_field<&Slice::min>("min"),
    json_field<&Slice::max>("max"),
    json_field<&Slice::url>("url"),
    json_field<&Slice::alt>("alt"),
    json_field<&Slice::target>("target"),
    json_field<&Slice::format>("format"),
    json_field<&Slice::is_hotspot>("is_hotspot"),
};

constexpr JsonField<SymbolInstance> kSymbolInstanceFields[] = {
    json_field<&SymbolInstance::symbol_id>("symbol_id"),
    json_field<&SymbolInstance::at>("at"),
    json_field<&SymbolInstance::scale>("scale"),
};

// Uses its own functions in place of a plain field entry, because reading the children is the step
// where a group level is opened and closed.
constexpr JsonField<Group> kGroupFields[] = {
    {"children", &read_group_children, &write_group_children},
};

constexpr JsonField<DropShadow> kDropShadowFields[] = {
    json_field<&DropShadow::distance>("distance"),
    json_field<&DropShadow::angle_deg>("angle_deg"),
    json_field<&DropShadow::blur>("blur"),
    json_field<&DropShadow::color>("color"),
    json_field<&DropShadow::enabled>("enabled"),
};

constexpr JsonField<InnerShadow> kInnerShadowFields[] = {
    json_field<&InnerShadow::distance>("distance"),
    json_field<&InnerShadow::blur>("blur"),
    json_field<&InnerShadow::color>("color"),
    json_field<&InnerShadow::enabled>("enabled"),
};

constexpr JsonField<Glow> kGlowFields[] = {
    json_field<&Glow::radius>("radius"),
    json_field<&Glow::color>("color"),
    json_field<&Glow::inner>("inner"),
    json_field<&Glow::enabled>("enabled"),
};

constexpr JsonField<Bevel> kBevelFields[] = {
    json_field<&Bevel::width>("width"),
    json_field<&Bevel::highlight>("highlight"),
    json_field<&Bevel::shadow>("shadow"),
    json_field<&Bevel::enabled>("enabled"),
};

constexpr JsonField<GaussianBlur> kGaussianBlurFields[] = {
    json_field<&GaussianBlur::radius>("radius"),
    json_field<&GaussianBlur::enabled>("enabled"),
};

constexpr JsonField<ColorAdjust> kColorAdjustFields[] = {
    json_field<&ColorAdjust::brightness>("brightness"),
    json_field<&ColorAdjust::contrast>("contrast"),
    json_field<&ColorAdjust::saturation>("saturation"),
    json_field<&ColorAdjust::enabled>("enabled"),
};

// Whether every group under the object lies within `budget` levels.
bool groups_within(const Obj& object, std::size_t budget) {
    // Anything but a group has nothing nested in it and fits in any budget, including 0.
    const Group* group = std::get_if<Group>(&object.kind);
    if (!group) return true;
    // A group itself uses up one level, so an empty group fails at budget 0 too, just as the
    // reader refuses it. With a budget of 2, an outer group is tested with 2, a group inside it
    // with 1, and a third level with 0, which fails. The test also bounds this recursion, whatever
    // the real depth of the tree.
    if (budget == 0) return false;
    for (const Obj& child : group->children) {
        if (!groups_within(child, budget - 1)) return false;
    }
    return true;
}

// Objects lying directly in a layer start with the full budget, which matches a reader whose depth
// is 0 outside any group.
bool layers_within_group_depth(const std::vector<Layer>& layers) {
    for (const Layer& layer : layers) {
        for (const Obj& object : layer.objects) {
            if (!groups_within(object, kMaxGroupDepth)) return false;
        }
    }
    return true;
}

// Looks at the places where a document holds objects: the page layers, the layers of each
// animation state, and the symbols. State layers are included although they are exempt from the
// object count, because the reader bounds their depth as well. A new place for objects in the
// document has to be added here, or a tree could be written that cannot be read back.
bool document_within_group_depth(const Document& doc) {
    for (const Page& page : doc.pages) {
        if (!layers_within_group_depth(page.layers)) return false;
        for (const AnimationState& state : page.states) {
            if (!layers_within_group_depth(state.layers)) return false;
        }
    }
    for (const SymbolDef& symbol : doc.symbols) {
        for (const Obj& object : symbol.objects) {
            if (!groups_within(object, kMaxGroupDepth)) return false;
        }
    }
    return true;
}

}  // namespace

// Defines the overload that returns the table of one type. The pointer parameter only selects the
// overload and is never followed, so callers pass a null pointer cast to the wanted type. The
// record is a static constant, so the returned reference stays valid for the whole run.
#define TAVORLINE_JSON_RECORD(Type, Fields, Description, Length)         \
    static const JsonRecord<Type>& json_record_of(const Type*) {         \
        static constexpr JsonRecord<Type> record{Description, Length, Fields}; \
        return record;                                                   \
    }

// The number of elements in each length text is typed by hand and has to equal the number of
// entries in the table: kDocumentFields has 14 entries, kGroupFields has 1. Shapes and effects are
// described as variants of Shape or LiveEffect, the other records as plain structs.
TAVORLINE_JSON_RECORD(Document, kDocumentFields, "struct Document", "struct Document with 14 elements")
TAVORLINE_JSON_RECORD(Page, kPageFields, "struct Page", "struct Page with 10 elements")
TAVORLINE_JSON_RECORD(AnimationState, kAnimationStateFields, "struct AnimationState",
                      "struct AnimationState with 3 elements")
TAVORLINE_JSON_RECORD(Layer, kLayerFields, "struct Layer", "struct Layer with 7 elements")
TAVORLINE_JSON_RECORD(SymbolDef, kSymbolDefFields, "struct SymbolDef", "struct SymbolDef with 4 elements")
TAVORLINE_JSON_RECORD(StylePreset, kStylePresetFields, "struct StylePreset",
                      "struct StylePreset with 6 elements")
TAVORLINE_JSON_RECORD(OptimizeSettings, kOptimizeSettingsFields, "struct OptimizeSettings",
                      "struct OptimizeSettings with 6 elements")
TAVORLINE_JSON_RECORD(Obj, kObjFields, "struct Obj", "struct Obj with 11 elements")
TAVORLINE_JSON_RECORD(GradientFill, kGradientFillFields, "struct GradientFill",
                      "struct GradientFill with 4 elements")
TAVORLINE_JSON_RECORD(PathHandles, kPathHandlesFields, "struct PathHandles",
                      "struct PathHandles with 2 elements")
TAVORLINE_JSON_RECORD(Rect, kRectFields, "struct variant Shape::Rect", "struct variant Shape::Rect with 4 elements")
TAVORLINE_JSON_RECORD(Ellipse, kEllipseFields, "struct variant Shape::Ellipse",
                      "struct variant Shape::Ellipse with 3 elements")
TAVORLINE_JSON_RECORD(Line, kLineFields, "struct variant Shape::Line", "struct variant Shape::Line with 2 elements")
TAVORLINE_JSON_RECORD(Polygon, kPolygonFields, "struct variant Shape::Polygon",
                      "struct variant Shape::Polygon with 5 elements")
TAVORLINE_JSON_RECORD(Path, kPathFields, "struct variant Shape::Path", "struct variant Shape::Path with 3 elements")
TAVORLINE_JSON_RECORD(Text, kTextFields, "struct variant Shape::Text", "struct variant Shape::Text with 6 elements")
TAVORLINE_JSON_RECORD(Gradient, kGradientFields, "struct variant Shape::Gradient",
                      "struct variant Shape::Gradient with 5 elements")
TAVORLINE_JSON_RECORD(Bitmap, kBitmapFields, "struct variant Shape::Bitmap",
                      "struct variant Shape::Bitmap with 4 elements")
TAVORLINE_JSON_RECORD(Slice, kSliceFields, "struct variant Shape::Slice",
                      "struct variant Shape::Slice with 7 elements")
TAVORLINE_JSON_RECORD(SymbolInstance, kSymbolInstanceFields, "struct variant Shape::SymbolInstance",
                      "struct variant Shape::SymbolInstance with 3 elements")
TAVORLINE_JSON_RECORD(Group, kGroupFields, "struct variant Shape::Group",
                      "struct variant Shape::Group with 1 element")
TAVORLINE_JSON_RECORD(DropShadow, kDropShadowFields, "struct variant LiveEffect::DropShadow",
                      "struct variant LiveEffect::DropShadow with 5 elements")
TAVORLINE_JSON_RECORD(InnerShadow, kInnerShadowFields, "struct variant LiveEffect::InnerShadow",
                      "struct variant LiveEffect::InnerShadow with 4 elements")
TAVORLINE_JSON_RECORD(Glow, kGlowFields, "struct variant LiveEffect::Glow",
                      "struct variant LiveEffect::Glow with 4 elements")
TAVORLINE_JSON_RECORD(Bevel, kBevelFields, "struct variant LiveEffect::Bevel",
                      "struct variant LiveEffect::Bevel with 4 elements")
TAVORLINE_JSON_RECORD(GaussianBlur, kGaussianBlurFields, "struct variant LiveEffect::GaussianBlur",
                      "struct variant LiveEffect::GaussianBlur with 2 elements")
TAVORLINE_JSON_RECORD(ColorAdjust, kColorAdjustFields, "struct variant LiveEffect::ColorAdjust",
                      "struct variant LiveEffect::ColorAdjust with 4 elements")

#undef TAVORLINE_JSON_RECORD

static bool read_value(JsonReader& reader, Shape& out) { return read_struct_variant(reader, kShapeNames, out); }

static void write_value(JsonWriter& writer, const Shape& shape) {
    write_struct_variant(writer, kShapeNames, shape);
}

// Hands over the names in variant order, so that the name found in the text selects which effect
// is read.
static bool read_value(JsonReader& reader, LiveEffect& out) {
    return read_struct_variant(reader, kEffectNames, out);
}

static void write_value(JsonWriter& writer, const LiveEffect& effect) {
    write_struct_variant(writer, kEffectNames, effect);
}

// An object list in the form of a vector of objects.
static bool read_value(JsonReader& reader, ObjectList& out) {
    // Tested first so that a value of another type is reported as a type error naming a sequence.
    if (reader.peek() != '[') return reader.invalid_type("a sequence");
    if (!reader.begin_array()) return false;
    // Objects are gathered here and given to the list in one go, so a failure in the middle of the
    // array leaves the list passed in as it was.
    std::vector<ObjectList::Handle> handles;
    bool first = true;
    for (;;) {
        JsonReader::Step step = reader.next_element(first);
        if (step == JsonReader::Step::Failed) return false;
        if (step == JsonReader::Step::End) break;
        // The count goes up before the object is read, so the first object over the limit is
        // refused without its contents being parsed. Since nested lists add to the same counter, a
        // group with 3 plain children counts as 4 objects. A null counter means that no limit
        // applies, as inside state layers.
        if (reader.record_count && ++*reader.record_count > kMaxDocumentObjects) {
            return reader.fail(too_many_objects_message());
        }
        // A fresh object for each element, so nothing carries over from the one before.
        Obj object;
        if (!read_value(reader, object)) return false;
        handles.emplace_back(std::move(object));
    }
    out = ObjectList(std::move(handles));
    return reader.end_array();
}

static void write_value(JsonWriter& writer, const ObjectList& list) {
    writer.begin_array();
    for (const Obj& object : list) write_value(writer, object);
    writer.end_array();
}

// Casts the index of the matching name to the enumerator; on an unknown name the mode passed in is
// left alone.
static bool read_value(JsonReader& reader, BlendMode& out) {
    std::size_t index = 0;
    if (!read_unit_enum(reader, kBlendModeNames, index)) return false;
    out = static_cast<BlendMode>(index);
    return true;
}

// The mode is used directly as an index into the names, so it must be one of the enumerators
// listed there, with values 0 to 6.
static void write_value(JsonWriter& writer, BlendMode mode) {
    writer.string(kBlendModeNames[static_cast<std::size_t>(mode)]);
}

Result<void> write_document(JsonWriter& writer, const Document& doc) {
    // The whole document is checked before any output, so a document nested too deeply adds
    // nothing to the writer instead of leaving half a record behind. What passes this check also
    // passes the depth check on reading.
    if (!document_within_group_depth(doc)) return make_error(nesting_message());
    write_record(writer, json_record_of(static_cast<const Document*>(nullptr)), doc);
    return {};
}

// Writes into the caller's string through a writer that lives just for this call; the error of
// write_document is passed on.
Result<void> serialize_document(const Document& doc, std::string& out) {
    JsonWriter writer(out);
    return write_document(writer, doc);
}

Result<std::string> serialize_document(const Document& doc) {
    std::string text;
    Result<void> written = serialize_document(doc, text);
    // On failure the text is dropped and just the error is returned, so a caller never receives
    // partial JSON as a result.
    if (!written) return make_error(written.error());
    return text;
}

namespace {

// The file holds the current state's layers beside the page's working layers,
// mostly equal: equal object lists are held once.
void share_equal_object_lists(Page& page) {
    // Covers a page without states too, as 0 >= 0 holds, and an index from the file that points
    // past the last state.
    if (page.current_state >= page.states.size()) return;
    std::vector<Layer>& state_layers = page.states[page.current_state].layers;
    // Layers are paired by position up to the shorter list: with 3 state layers and 2 page layers,
    // the third is left as it is.
    for (std::size_t i = 0; i < state_layers.size() && i < page.layers.size(); ++i) {
        // Replaces a list by an equal one, so the content of the state does not change; lists that
        // differ stay separate.
        if (state_layers[i].objects == page.layers[i].objects) state_layers[i].objects = page.layers[i].objects;
    }
}

}  // namespace

bool read_value(JsonReader& reader, Document& out) {
    // Starts from an empty document, so that nothing left in the object passed in can survive into
    // the result.
    out = Document{};
    std::size_t objects = 0;
    // The counter is local to this call and the previous one is set aside, so a document read as
    // part of a larger text gets the full limit for itself and does not add to an outer count.
    std::size_t* outer = std::exchange(reader.record_count, &objects);
    const bool ok = read_record(reader, json_record_of(static_cast<const Document*>(nullptr)), out);
    // Has to happen before the return on failure as well: the counter is a local variable, and the
    // reader would otherwise keep a pointer to it after this function ends.
    reader.record_count = outer;
    if (!ok) return false;
    // Runs only after a complete read; on failure the document may be partly filled and is not
    // completed. Pages and default layers are added before the lists are shared, so the loop sees
    // the final pages.
    ensure_document_has_page(out);
    for (Page& page : out.pages) share_equal_object_lists(page);
    return true;
}

Result<Document> deserialize_document(std::string_view text) {
    // Wrapped in a lambda because read_value has many overloads, and the bare name could not be
    // passed as an argument to the template.
    return read_json_text<Document>(text, [](JsonReader& reader, Document& doc) { return read_value(reader, doc); });
}

Result<Document> deserialize_document(std::string_view text, bool& too_many_objects) {
    Result<Document> read = deserialize_document(text);
    // Set on every call, to false when the read succeeds; the error text is looked at only after a
    // failure. The match needs the message at the very start, followed by the position, so a
    // change to how positions are added to errors has to be repeated here.
    too_many_objects = !read.ok() && read.error().starts_with(too_many_objects_message() + " at line ");
    return read;
}

}  // namespace tavorline
