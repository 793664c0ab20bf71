/*
 * Checks how panel and inspector controls record undo steps. app_with_primary builds a document
 * with one selected object of a given shape, a control function changes it, and a reader turns the
 * affected value into a string that can be compared before and after. The first test passes an
 * EditGesture with each change, so many frames of one drag can be joined into one step. The second
 * covers single clicks, which carry no gesture. In both, a change to the value already set must
 * leave the undo stack as it was.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <string>

#include "app/edit/history.h"
#include "app/inspector/auto_shape.h"
#include "app/inspector/edit_gestures.h"
#include "app/panels/layers_panel.h"
#include "app/panels/object_kind_row.h"
#include "app/panels/pages_states.h"
#include "gesture_fixture.h"
#include "panels_fixture.h"

using namespace tavorline;
using namespace tavorline::testing;

namespace {

// Layer 0 holding one object of the shape, selected as the primary, with
// a second animation state; the document unmodified.
EditorApp app_with_primary(Shape shape) {
    EditorApp app = three_layer_app();
    // The object replaces whatever the fixture had in layer 0, so primary() can rely on it being
    // at index 0.
    page_of(app).layers[0].objects = {new_object(std::move(shape), opaque(1, 2, 3), opaque(4, 5, 6))};
    page_of(app).layers[0].opacity = 0.5f;
    sync_current_state(page_of(app));
    // The second state is copied after the sync, so it starts from a state that already holds the
    // new object and opacity. Its delay of 40 then differs from the 50 and up that the delay case
    // sets.
    page_of(app).states.push_back(page_of(app).states[0]);
    page_of(app).states[1].delay_cs = 40;
    app.active_layer = 0;
    app.primary_selection = 0;
    app.selection = {0};
    // Comes last, so that a modified flag seen later can only stem from the control under test.
    app.doc.dirty = false;
    return app;
}

// Looks the object up again on each call, so a read after undo or redo sees the layers as they are
// then.
const Obj& primary(EditorApp& app) { return page_of(app).layers[0].objects[0]; }

// Prints the fields the controls here change, not the whole shape. A shape without a branch reads
// "?" before and after, so a case that is meant to change it would fail; a new control needs its
// field added here.
std::string shape_of(EditorApp& app) {
    const Shape& kind = primary(app).kind;
    if (const auto* rect = std::get_if<Rect>(&kind)) return fmt::format("radius {}", rect->corner_radius);
    if (const auto* polygon = std::get_if<Polygon>(&kind)) return fmt::format("{} sides {}", polygon->sides, polygon->star_inner);
    if (const auto* text = std::get_if<Text>(&kind)) {
        return fmt::format("{} {} {} {}{}", text->text, text->size, text->font_family, text->bold ? "B" : "",
                           text->italic ? "I" : "");
    }
    if (const auto* slice = std::get_if<Slice>(&kind)) return slice->url + " " + slice->alt;
    if (const auto* gradient = std::get_if<Gradient>(&kind)) return gradient->radial ? "radial" : "linear";
    return "?";
}

// The starting values of these four shapes lie outside what the gesture cases set: radius 4
// against 6 or 8 and up, 5 sides against 6 and up, text size 24 against 30 and up. The first frame
// is thus already a real change.
const Shape kRect = Rect{{10, 10}, {90, 60}, 4.0f, true};
const Shape kPolygon = Polygon{{50, 50}, 20.0f, 5, 0.5f, 0.0f};
const Shape kText = Text{{10, 10}, "Hi", 24.0f, false, false, "Serif"};
const Shape kSlice = Slice{{0, 0}, {40, 40}, "https://a.example", "A", "", "", false};

}  // namespace

// A drag (or typing) held through one control over many frames is one undo
// step; undo gives back the exact value before it and redo the change; a
// value that changes nothing records nothing; the document is modified.
TEST(ControlUndo, AGestureThroughAPanelControlIsOneStep) {
    struct Case {
        const char* what;
        Shape shape;
        // Gets the frame number i and derives a new value from it, so the value moves on during
        // the gesture: typed text goes from "x" in frame 0 to eight letters in frame 7.
        std::function<void(EditorApp&, int, EditGesture)> change;
        std::function<std::string(EditorApp&)> read;
    };
    auto layer_opacity = [](EditorApp& app) { return fmt::format("{}", page_of(app).layers[0].opacity); };
    auto delay = [](EditorApp& app) { return fmt::format("{}", page_of(app).states[1].delay_cs); };
    // Read from the object, not through shape_of, because the width belongs to the object whatever
    // its shape. That is why the case can use a text.
    auto stroke_width = [](EditorApp& app) { return fmt::format("{}", primary(app).width); };
    const Case cases[] = {
        {"Layers opacity", kRect,
         [](EditorApp& app, int i, EditGesture g) { set_active_layer_opacity_percent(app, 60.0f + i, g); }, layer_opacity},
        {"state delay", kRect, [](EditorApp& app, int i, EditGesture g) { set_state_delay(app, 1, 50 + i, g); }, delay},
        {"Roundness", kRect,
         [](EditorApp& app, int i, EditGesture g) { set_primary_corner_radius(app, 6.0f + i, g); }, shape_of},
        {"Sides and Star Ratio", kPolygon,
         [](EditorApp& app, int i, EditGesture g) { set_primary_polygon_shape(app, 6 + i, 0.6f, g); }, shape_of},
        {"text size", kText, [](EditorApp& app, int i, EditGesture g) { set_primary_text_size(app, 30.0f + i, g); },
         shape_of},
        {"typed text", kText,
         [](EditorApp& app, int i, EditGesture g) { set_primary_text_content(app, std::string(i + 1, 'x'), g); },
         shape_of},
        {"slice link", kSlice,
         [](EditorApp& app, int i, EditGesture g) {
             set_primary_slice_link(app, "https://b.example/" + std::to_string(i), "B", g);
         },
         shape_of},
        {"Auto Shape corner radius", kRect,
         [](EditorApp& app, int i, EditGesture g) { set_auto_shape_corner_radius(app, 8.0f + i, g); }, shape_of},
        {"Auto Shape sides", kPolygon,
         [](EditorApp& app, int i, EditGesture g) { set_auto_shape_polygon(app, 6.0f + i, 0.7f, g); }, shape_of},
        {"Auto Shape stroke width", kText,
         [](EditorApp& app, int i, EditGesture g) { set_auto_shape_stroke_width(app, 3.0f + i, g); }, stroke_width},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorApp app = app_with_primary(c.shape);
        // Runs the gesture over 8 frames with the case's own change and read functions, so all
        // controls are held to the same rule. Afterwards the changed value must be in place with
        // one step on the stack, as the lines below depend on both.
        expect_held_gesture_is_one_step(app, 77, 8, c.change, c.read);

        // The same value again, once the drag has ended, is no step.
        release_edit_gesture(app, 0, 30);
        // Frame 7 was the last of the eight, so Roundness, for instance, is set to 13 a second
        // time. The release has to come first: within a held gesture a repeat would join the
        // existing step, and a count of 1 would prove nothing.
        c.change(app, 7, EditGesture{0, 30});
        EXPECT_EQ(app.undo_stack.size(), 1u);
    }
}

// A click on a toggle or a menu row is one step that undo takes back; a
// click that changes nothing (the mode already chosen) records none.
TEST(ControlUndo, EachClickThatChangesTheDocumentIsOneStep) {
    struct Case {
        const char* what;
        Shape shape;
        std::function<void(EditorApp&)> click;
        std::function<std::string(EditorApp&)> read;
        // Left out in most rows and so true. The two rows that pass false choose the blend mode or
        // font family the fixture already has.
        bool changes = true;
    };
    // Visibility, lock and blend mode are read together, so undo has to restore all three and not
    // just the one clicked.
    auto layer = [](EditorApp& app) {
        const Layer& l = page_of(app).layers[0];
        return fmt::format("{} {} {}", l.visible, l.locked, static_cast<int>(l.blend_mode));
    };
    auto object = [](EditorApp& app) {
        return fmt::format("{} {}", primary(app).visible, static_cast<int>(primary(app).blend_mode));
    };
    const Case cases[] = {
        {"layer eye", kRect, [](EditorApp& app) { toggle_layer_visibility(app, 0); }, layer},
        {"layer lock", kRect, [](EditorApp& app) { toggle_layer_lock(app, 0); }, layer},
        {"object eye", kRect, [](EditorApp& app) { toggle_object_visibility(app, 0, 0); }, object},
        {"layer blend mode", kRect, [](EditorApp& app) { set_active_layer_blend_mode(app, BlendMode::Screen); }, layer},
        {"layer blend mode unchanged", kRect,
         [](EditorApp& app) { set_active_layer_blend_mode(app, BlendMode::Normal); }, layer, false},
        {"object blend mode", kRect, [](EditorApp& app) { set_selection_blend_mode(app, BlendMode::Multiply); }, object},
        {"B", kText, [](EditorApp& app) { toggle_primary_text_bold(app); }, shape_of},
        {"I", kText, [](EditorApp& app) { toggle_primary_text_italic(app); }, shape_of},
        {"font family", kText, [](EditorApp& app) { set_primary_font_family(app, "Mono"); }, shape_of},
        {"font family unchanged", kText, [](EditorApp& app) { set_primary_font_family(app, "Serif"); }, shape_of,
         false},
        {"Radial Gradient", Gradient{{0, 0}, {40, 40}, opaque(0, 0, 0), opaque(255, 255, 255), false},
         [](EditorApp& app) { set_primary_gradient_radial(app, true); }, shape_of},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditorApp app = app_with_primary(c.shape);
        const std::string original = c.read(app);
        c.click(app);
        EXPECT_EQ(app.undo_stack.size(), c.changes ? 1u : 0u);
        // With no step recorded there is nothing to take back, and an undo here would have no
        // meaning.
        if (!c.changes) continue;
        EXPECT_TRUE(app.doc.dirty);
        EXPECT_NE(c.read(app), original);
        undo(app);
        EXPECT_EQ(c.read(app), original);
    }
}
