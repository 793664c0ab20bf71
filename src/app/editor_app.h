#pragma once

// The one application state record of a process. Every role builds it with
// `new_app_state`; the desktop editor redraws the whole window from it every
// frame. It belongs to the UI thread.

#include <array>
#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/edit/history.h"
#include "app/files/working_state.h"
#include "app/options.h"
#include "app/texture_cache.h"
#include "app/theme.h"
#include "app/tools.h"
#include "app/workspace/crash_copy.h"
#include "app/workspace/panel_groups.h"
#include "app/workspace/workspace_snapshot.h"
#include "base/version.h"
#include "doc/model.h"
#include "formats/file_service.h"
#include "formats/html_setup.h"
#include "net/ai_request.h"
#include "platform/clipboard.h"
#include "platform/file_lock.h"
#include "platform/jump_list.h"

namespace tavorline {

// Requests for the window shell, carried out after the frame; the core never
// talks to the window itself.
struct WindowRequests {
    std::optional<bool> fullscreen;  // enter (true) or leave (false) full-screen mode
    bool close = false;
    // Text for the toolkit's copy-text output: the shell puts it on the system
    // clipboard at the end of the frame and clears it; headless roles drop it.
    std::optional<std::string> copy_text;
    // Set by the headless roles: there is no window, so `copy_text` reaches
    // no clipboard and what says it copied must not claim so.
    bool headless = false;
};

// A control of the inspector held by the pointer or the keyboard (its
// toolkit id), and the last frame it was seen held.
struct HeldEdit {
    std::uint32_t control = 0;
    std::uint64_t seen_frame = 0;
};

// The status line's greeting in a new state.
inline constexpr const char* kReadyStatus = "Ready \u2014 Tavorline";

struct EditorApp {
    // ---- Documents and tabs ----
    Document doc;
    std::vector<Document> documents;
    std::size_t active_document = 0;
    std::vector<std::size_t> tab_history;
    std::optional<std::size_t> pending_close_tab;  // the tab whose close waits for the Save Changes? answer
    std::vector<std::size_t> tab_close_queue;      // tabs still to close, one after another
    std::optional<std::size_t> close_after_save;   // the tab to close once the file browser saved it
    std::vector<std::size_t> floating_docs;
    std::uint64_t next_document_id = 1;  // the next open id to give (never saved)
    // The working state of each floating document that is not the active one.
    std::vector<ParkedWorkingState> parked_working_states;
    std::vector<std::string> recent_documents;
    // The folder the program started in, absolute; empty when it could not
    // be known. Every path the editor keeps (tabs, recent files, the
    // workspace) is made absolute against it, so a restored document saves
    // to its own file wherever the next start runs.
    std::string start_folder;
    std::optional<std::string> current_file_path;
    bool save_all_pending = false;  // Save All waits for the file browser's next confirm
    // Files opened only in part (SVG, a damaged JPEG, or a layered file whose
    // document chunk was damaged): Save on them asks for a ".lx.png" name
    // instead of overwriting what the editor never read. The workspace keeps
    // the mark of its documents across a restart.
    std::vector<std::string> partially_read_paths;
    // The file the MCP server was started on but could not open: the blank
    // document served in its place is never exported over it.
    std::optional<std::string> unopened_file;
    JumpList jump_list;  // the taskbar entries last built from the recent list
    std::optional<std::string> private_temp_folder;  // print sheet and preview pages

    // ---- Selection ----
    std::optional<std::size_t> primary_selection;
    std::vector<std::size_t> selection;
    std::vector<std::size_t> selected_points;
    std::vector<std::pair<std::size_t, std::size_t>> cross_layer_selection;
    std::size_t active_layer = 0;

    // ---- History and feedback ----
    std::vector<UndoSnapshot> undo_stack;
    std::vector<UndoSnapshot> redo_stack;
    // Steps recorded less steps taken back since the state was made: tells
    // whether an edit did anything (the stack's size stops growing at its limit).
    std::uint64_t steps_recorded = 0;
    std::string status;  // starts as kReadyStatus
    // Edits run by command or request keep the document within this many
    // objects (see guarded_edit.h); lower only in tests.
    std::size_t object_limit = 1'000'000;

    // ---- Clipboards ----
    std::vector<Obj> clipboard;
    std::optional<Obj> attribute_source;

    // ---- Tools, tool settings and colours ----
    Tool tool = Tool::Pointer;
    std::optional<Tool> previous_tool;
    std::optional<CanvasDrag> drag;
    std::vector<Vec2f> pen_points;
    std::vector<PathHandles> pen_handles;
    std::optional<std::size_t> pen_handle_drag;
    std::optional<std::size_t> inline_edit_object;
    // The in-place editing of this object has its undo step already (the Text
    // tool's "Add Text", or "Edit Text" at its first change).
    std::optional<std::size_t> inline_edit_recorded_for;
    Rgba fill_color = opaque(232, 163, 61);
    Rgba stroke_color = opaque(24, 24, 28);
    float brush_size = 5.0f;
    float brush_softness = 0.2f;
    float grid_size = 20.0f;
    std::uint32_t polygon_sides = 5;
    float star_inner_ratio = 0.48f;
    std::optional<LiveEffect> last_live_filter;
    // The inspector control held since its first change recorded an undo
    // step, so the rest of that drag or typing records none.
    std::optional<HeldEdit> held_edit;
    // Whether the document was modified before the resolution gesture under
    // way began (a gesture that comes back to its start gives it back).
    bool resolution_dirty_before = false;
    std::vector<Rgba> swatches;
    // The Color Palette's tab (0 Selector, 1 Mixers, 2 Blender) and colour
    // model (0 HLS, 1 HSV, 2 CMYK, 3 RGB); kept for the session, not saved.
    std::size_t color_panel_tab = 0;
    std::size_t color_model = 0;
    std::string spacing_mode = "Evenly";
    bool align_to_canvas = false;
    std::optional<Vec2f> pointer_doc_pos;
    std::optional<Vec2f> context_menu_at;  // screen position of the open canvas context menu
    bool alt_pan_latched = false;          // set by Alt+Scroll; pointer moves pan while Alt stays held
    SmartGuideLines smart_guide_lines;
    std::optional<ToolFlyout> tool_flyout;
    TextureCache texture_cache;

    // ---- View ----
    Vec2f canvas_viewport_size{980.0f, 660.0f};
    bool fit_view_requested = true;
    bool view_reset_requested = false;
    bool show_rulers = true;
    bool show_grid = false;
    bool snap_to_grid = false;
    bool snap_to_guides = true;
    bool snap_to_objects = true;
    bool show_guides = true;
    bool show_web_layers = true;
    bool infinite_canvas = false;
    bool onion_skin = false;
    ViewMode view_mode = ViewMode::Original;
    RulerUnits ruler_units = RulerUnits::Px;
    bool playing = false;
    double playback_clock = 0.0;
    std::uint32_t frame_counter = 0;

    // ---- Window, panels and workspace ----
    bool show_main_toolbar = true;
    bool show_tools = true;
    bool show_right_dock = true;
    bool show_inspector = true;
    bool panels_hidden = false;
    bool window_fullscreen = false;
    WindowRequests window_requests;
    std::optional<std::size_t> open_top_menu;  // a top menu opened from the keyboard or the application bar
    std::size_t open_top_menu_row = 0;
    std::vector<PanelGroup> panel_groups;
    std::vector<TabBarRect> tab_bar_rects;  // registered by the groups drawn in this frame
    // A drag started on a docked group's header or on a panel tab, until the
    // pointer is released; both may be recorded at once.
    std::optional<std::uint64_t> dragging_group;
    std::optional<PanelKind> dragging_tab;
    // Placed by the dock step of this frame, for the drop that ends a panel
    // drag: the Panels Dock (column, iconic strip or floating box) and the
    // inner right column, each only when drawn.
    std::optional<Bounds> panels_dock_rect;
    std::optional<Bounds> inner_dock_rect;
    std::vector<Bounds> floating_panel_rects;  // the floating panel windows of the last frame; the canvas ignores presses there
    std::string workspace_preset = "Expanded Mode";
    std::uint64_t next_panel_group_id = 100;
    ToolsZone tools_zone = ToolsZone::Left;
    ToolsZone panels_dock_zone = ToolsZone::Right;
    Vec2f panels_dock_pos{860.0f, 96.0f};
    std::optional<PanelKind> iconic_flyout_kind;
    // The frame that last drew the flyout: the kind stays set while the strip is not iconic.
    std::optional<std::uint32_t> iconic_flyout_drawn_frame;
    // A panel chosen from a menu, the command palette or a group's tab list:
    // the dock column that shows its group scrolls it into view. Dropped once
    // shown, or a few frames after `reveal_panel_frame` if it never is.
    std::optional<PanelKind> reveal_panel;
    std::uint32_t reveal_panel_frame = 0;
    bool tools_collapsed = false;
    bool right_dock_collapsed = false;
    bool bottom_collapsed = false;
    Vec2f tools_floating_pos{12.0f, 96.0f};
    // The tool palette's grip is held: the drag outlives the palette's move between
    // its docked column and its floating frame, whose widgets differ.
    bool tools_grip_drag = false;
    int tools_grip_drag_frame = -1;  // the toolkit frame the drag last moved in
    // The Panels Dock header's grip is held: the drag outlives the dock's move
    // between its column and its floating box, whose widgets differ.
    bool panels_dock_grip_drag = false;
    std::size_t bottom_tab = 0;
    float bottom_height = 142.0f;
    std::size_t layers_panel_mode = 2;
    // The Styles panel: the library shown (an index of STYLE_LIBRARIES) and
    // the highlighted tile, an index into that library's presets.
    std::uint8_t style_library = 1;
    std::optional<std::size_t> selected_style;
    std::size_t quick_action_section = 2;
    double last_autosave = 0.0;  // seconds of the toolkit's input clock
    std::uint64_t last_workspace_signature = 0;
    // What the last auto-save wrote of each document.
    CrashCopy crash_copy;
    // The workspace's lock, held while this window owns the workspace; none
    // when it could not be made (nothing to share it with) or in a
    // screenshot run.
    std::shared_ptr<FileLock> workspace_lock;
    // The lock on the settings folder itself, held with the lock file: a
    // removal or a rename of the lock file's name cannot take it away, so a
    // window started later is always the second one. None where the folder
    // cannot be locked.
    std::shared_ptr<FileLock> workspace_folder_lock;
    // Why neither lock could be had ("no lock: Permission denied"): an
    // auto-save failure still says that nothing guards the crash copy.
    std::optional<std::string> workspace_unguarded;
    // Another window owns the workspace: this one neither restores nor writes it.
    bool workspace_elsewhere = false;
    // The unsaved documents of the session a "--new" start did not show:
    // each auto-save keeps them in the workspace, after the tabs, so that the
    // next start brings them back.
    std::vector<Document> kept_documents;
    // The documents an earlier auto-save left out for size, named by the
    // workspace a "--new" start did not show: each auto-save names them
    // again, so that the next start without "--new" tells of every one.
    std::vector<LeftOutDocument> carried_left_out;
    // "Discard & Quit" was chosen: the unsaved tabs are left out of the
    // workspace, so that the next start does not bring back what was thrown away.
    bool unsaved_discarded = false;
    // The workspace file was refused at start and could not be kept beside
    // it: auto-save tries again to keep it before it writes over it.
    bool refused_workspace_unkept = false;
    // What the last auto-save had to say (documents left out, a failure),
    // empty after one that saved everything: the status line takes it only
    // when it shows nothing else (or the start's greeting), or when a
    // failure is news.
    std::string autosave_report;
    // The warning of the documents the last auto-save left out, empty when
    // it kept them all: the same documents left out again are not told again.
    std::string autosave_left_out;
    bool any_document_dirty = false;
    std::size_t panel_mode_tab = 0;  // first of the panel bodies' mode slots, set by "--tab"

    // One flag per modal window.
    bool new_document_visible = false;
    bool canvas_size_visible = false;
    bool html_setup_visible = false;
    bool page_setup_visible = false;
    bool find_replace_visible = false;
    bool saved_commands_visible = false;
    bool about_visible = false;
    bool update_check_visible = false;
    bool unsaved_changes_visible = false;
    bool custom_theme_visible = false;
    bool command_palette_visible = false;
    bool mcp_console_visible = false;
    bool file_browser_visible = false;
    bool ai_settings_visible = false;
    bool ai_chat_visible = false;
    bool welcome_visible = false;
    bool welcome_dont_show = false;
    bool quit_confirmed = false;
    bool file_browser_recentre = true;  // the browser goes back to the centre when next drawn
    std::optional<Vec2f> file_browser_area;  // usable area size when the browser was last drawn
    std::optional<Palette> custom_theme_working;  // the Custom Theme window's copy while it is open

    // ---- Theme ----
    ThemeMode theme_mode = ThemeMode::System;
    // Whether the desktop asks for a light theme: asked by the window when it
    // starts, never by a headless role (which then follows dark).
    bool system_theme_light = false;
    Palette palette;
    Palette custom_palette;

    // ---- AI assistant ----
    std::string ai_base_url;
    std::string ai_model;
    std::string ai_api_key;  // typed by the user; held in memory only
    std::string ai_prompt;
    std::string ai_status = "Configure an OpenAI-compatible endpoint to enable AI assistance.";
    std::vector<ChatMessage> ai_transcript;
    std::optional<std::future<AiReply>> ai_pending;
    bool ai_include_context = true;
    AiContextScope ai_context_scope = AiContextScope::Selection;

    // ---- Other panels and dialogs ----
    std::vector<Behavior> behaviors;
    std::string url_input;
    HtmlSetup html_setup;
    PageSetup page_setup;
    std::string palette_query;
    std::string mcp_request;
    std::string mcp_reply;
    std::vector<std::string> saved_commands;
    std::string saved_command_name;
    std::string update_status = std::string("Current version: v") + kProgramVersion;
    std::optional<std::string> latest_release_tag;
    std::optional<std::string> latest_release_url;
    std::string releases_url;
    std::string find_text;
    std::string replace_text;
    Rgba search_color = opaque(232, 163, 61);
    Rgba replacement_color = opaque(56, 152, 255);
    std::size_t find_scope = 0;
    bool find_match_case = true;
    // The width and height of the New Document and Canvas Size dialogs.
    Vec2f new_doc_size{1920.0f, 1080.0f};
    std::optional<Vec2f> clipboard_size;  // offered by the New Document dialog
    std::uint32_t new_doc_dpi = 144;
    std::array<float, 3> new_document_background{1.0f, 1.0f, 1.0f};  // red, green, blue in 0..1
    bool new_document_transparent = false;
    Vec2f canvas_size_original{1920.0f, 1080.0f};  // the page size when Canvas Size opened; the base of "%"
    Vec2f canvas_anchor{0.5f, 0.5f};
    bool constrain_proportions = false;
    SizeUnit canvas_size_unit = SizeUnit::Px;
    std::uint16_t export_scale = 100;
    std::uint8_t export_quality = 90;
    bool export_transparent = false;
    std::string browser_folder = ".";
    std::vector<BrowserEntry> browser_entries;
    std::string browser_file_name;  // bytes, as the file is named
    BrowserNameText browser_name_text;
    std::string browser_address;
    std::string browser_search;
    std::size_t browser_filter = 0;  // the type filter of Open and Import
    BrowserMode browser_mode = BrowserMode::Open;
    std::vector<BrowserPlace> browser_place_list;  // read when a folder is listed, not every frame
    std::optional<std::string> browser_last_click;  // the row path of the last click, for double-clicks
    std::uint64_t browser_listing = 0;  // counts the listings, so the row cache knows a new one
    BrowserRowCache browser_rows;
    std::optional<std::uint64_t> browser_document;  // open id of the document a Save or Export browser writes
    std::optional<BrowserReplaceQuestion> browser_replace;
    std::optional<DiskChangeQuestion> disk_change_question;
    std::optional<BrowserRevealKey> browser_revealed;
    std::optional<std::string> screenshot_path;
    bool screenshot_requested = false;
    std::optional<std::uint64_t> logo_texture;

    // ---- Window shell memory (not saved) ----
    std::optional<ThemeMode> applied_theme_mode;  // the mode whose visuals the toolkit shows
    bool splash_dismissed = false;
    std::optional<double> splash_start;           // input clock of the splash's first frame
    std::optional<std::uint64_t> splash_texture;

    // ---- Services ----
    std::shared_ptr<const FormatFileService> file_service;
    std::shared_ptr<SystemClipboard> system_clipboard;  // an in-memory one until the window installs its own
    void* gui_context = nullptr;  // the toolkit's context, set by the window shell
};

// The sample request shown in the MCP console at start.
inline constexpr const char* kSampleMcpRequest = R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})";

// Default base address of the AI endpoint when TAVORLINE_AI_BASE_URL is unset.
inline constexpr const char* kDefaultAiBaseUrl = "https://api.openai.com/v1";

EditorApp new_app_state(std::optional<std::string> screenshot_path);

// The symbol that new states give their first document.
SymbolDef default_symbol();

}  // namespace tavorline
