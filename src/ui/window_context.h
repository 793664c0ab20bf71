#pragma once

// What the layout needs from the window around it, one per toolkit context
// (hung on the context's IO user data): this frame's input events, the close
// request, repaint and capture requests, the fonts and texture uploads. The
// window shell fills it for the real window; the headless test harness and
// the benchmarks fill it without one.

#include <imgui.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "app/files/dropped_files.h"
#include "app/theme.h"
#include "formats/rasterize.h"
#include "ui/frame_events.h"

namespace tavorline {

struct ScreenshotRun;
struct GlyphAdditions;  // ui/fonts.cpp
struct CanvasPictures;

// A picture rendered offscreen: its handle, and the texture to draw it with,
// top-left corner at `uv_min`.
struct RenderedPicture {
    std::uint64_t handle = 0;
    ImTextureID texture = nullptr;
    ImVec2 uv_min;
    ImVec2 uv_max;
};

// Fonts baked for the user interface; the icon font is its own family.
struct UiFonts {
    ImFont* body = nullptr;        // 12.5 px, the default
    ImFont* button = nullptr;      // 12 px
    ImFont* small = nullptr;       // 10.5 px
    ImFont* caption = nullptr;     // 10 px, the menus' captions
    ImFont* heading = nullptr;     // 15.5 px
    ImFont* monospace = nullptr;   // 11.5 px
    ImFont* monospace_small = nullptr;  // 10.5 px, Latin and punctuation only: the colour hex fields
    ImFont* bold = nullptr;        // 12.5 px
    ImFont* title = nullptr;       // 16 px bold, the dialogs' titles
    ImFont* large_bold = nullptr;  // 22 px bold, Latin and punctuation only: the About window's name
    ImFont* banner = nullptr;      // 32 px, Latin and punctuation only: the welcome banner's title
    ImFont* icons = nullptr;       // "Tavorline Phosphor"
    // The document's texts on the canvas, baked at 14, 28 and 56 px: each
    // size on screen is drawn from the smallest bake not smaller than it, so
    // no glyph is shrunk by more than half (thin strokes would vanish).
    std::array<ImFont*, 3> canvas{};
    ImFont* ruler = nullptr;       // 8.5 px, the ruler labels
    // Characters the bakes lack, noted as texts are drawn and added to the
    // atlas between frames (`add_noted_glyphs`); shared by every copy.
    std::shared_ptr<GlyphAdditions> additions;
};

// Pointer shapes the toolkit does not have; the shell sets them after the frame.
enum class PointerCursor : std::uint8_t { Crosshair, PointingHand, OpenHand, ClosedHand };

// A one-shot screenshot callback: the shell takes it out and runs it once
// with the rendered frame; a second taker finds it empty.
struct CaptureRequest {
    std::mutex lock;
    std::function<void(const RgbaImage&)> callback;

    std::function<void(const RgbaImage&)> take() {
        std::lock_guard guard(lock);
        return std::exchange(callback, nullptr);
    }
};

struct WindowContext {
    std::vector<InputEvent> events;  // this frame's, in arrival order
    bool close_requested = false;    // the window's close button or the system asked to close
    bool cancel_close = false;       // set by the layout to keep the window open
    std::optional<double> repaint_after;  // seconds; the soonest request of this frame
    std::shared_ptr<CaptureRequest> capture_request;
    bool separate_system_windows = false;  // extra windows open as their own system windows
    std::optional<bool> set_fullscreen;    // enter or leave full screen after this frame
    bool close_window = false;             // close after this frame, asking nobody
    UiFonts fonts;
    Palette style_palette;  // the palette whose colours the toolkit style holds

    // Starts the thread that ends a screenshot run; empty: the real watchdog.
    std::function<void(std::shared_ptr<ScreenshotRun>)> start_exit_watchdog;

    // Makes a texture from straight-alpha pixels; its handle, or nothing.
    std::function<std::optional<std::uint64_t>(const RgbaImage&, const std::string& name)> upload_texture;
    // Frees a texture made by `upload_texture`.
    std::function<void(std::uint64_t)> release_texture;
    int max_texture_size = 8192;  // the largest side a texture can have
    // Draw-list callbacks that switch the colour blending to premultiplied
    // colours ("one, one minus source alpha") and back to straight ones,
    // keeping how coverage adds up; empty where the renderer has none.
    // With them, bitmaps are uploaded premultiplied, so that filtering
    // never mixes in the colour of a transparent pixel.
    ImDrawCallback premultiplied_colours = nullptr;
    ImDrawCallback straight_colours = nullptr;

    // Offscreen pictures; empty where the window has none, and then the
    // canvas paints everything in every frame. `render_picture` paints the
    // draw data (its display rectangle, in pixels) into picture `handle` (0:
    // a new one) at once, and gives the picture back, or nothing when it
    // cannot. A picture holds premultiplied colours: draw it after a
    // `picture_blend` callback, then reset the render state.
    std::function<std::optional<RenderedPicture>(std::uint64_t handle, ImDrawData& draw_data)> render_picture;
    // Paints the draw data over picture `handle` as it stands (made by
    // `render_picture` in this frame, of the same size); false when it cannot.
    std::function<bool(std::uint64_t handle, ImDrawData& draw_data)> add_to_picture;
    std::function<void(std::uint64_t)> release_picture;
    std::function<void()> release_all_pictures;
    ImDrawCallback picture_blend = nullptr;
    // The canvases' cached pictures of the page (src/canvas/canvas_picture.h).
    std::shared_ptr<CanvasPictures> canvas_pictures;

    // This frame's pointer shape, if not the toolkit's own; reset before each frame.
    std::optional<PointerCursor> cursor;

    // Files dragged over the window right now (the platform may report none),
    // and the items released on it since the last frame, in the platform's
    // order; the layout's drop step takes them.
    bool files_hovering = false;
    std::vector<DroppedItem> dropped_items;

    // The toolkit frame in which a window over all others kept the keyboard
    // for its own field (ui/field_focus.h).
    int keyboard_claimed_frame = -1;

    // A press that closed the popovers, hidden from the widgets until its
    // release (ui/popover.h): its button (-1: none held) and frame.
    int popover_press_button = -1;
    int popover_press_frame = -1;

    // The canvas's in-place text field (canvas/inline_text_editor.h): its id,
    // the toolkit frame it was last drawn in, and the characters typed since
    // its box opened that wait for it to have the keyboard.
    ImGuiID inline_text_field = 0;
    int inline_text_drawn_frame = -1;
    std::vector<ImWchar> inline_text_held;
};

// The current toolkit context's window context.
WindowContext& window_context();
void set_window_context(ImGuiIO& io, WindowContext* context);

// Asks for another frame after `seconds` (0: at once), without input.
void request_repaint(double seconds);

ImTextureID texture_id(std::uint64_t handle);

}  // namespace tavorline
