#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/result.h"

namespace tavorline {

struct EditorApp;

struct CommandEntry {
    std::string_view id;
    std::string_view description;
};

// Every command id that the command palette, the `apply` role and the MCP
// server can run, in the order they are listed.
inline constexpr std::array<CommandEntry, 68> COMMAND_CATALOG = {{
    {"document.new", "Create a new blank document (800×600)"},
    {"document.demoShowcase", "Populate canvas with RV8 Vector + Live Filters + Web Slice showcase"},
    {"document.fitCanvas", "Fit canvas bounds tightly to all visible objects"},
    {"document.rotateCanvas90", "Rotate canvas 90° clockwise"},
    {"document.toggleTransparent", "Toggle transparent canvas background"},
    {"document.addThirdsGuides", "Add 3×3 rule-of-thirds cyan guides"},
    {"page.add", "Add a new page to the document"},
    {"layer.add", "Add a new layer above the active layer"},
    {"state.add", "Add a new animation / rollover state"},
    {"state.duplicate", "Duplicate the current animation state"},
    {"state.tween3x", "Generate 3 motion-tween animation states from selection"},
    {"edit.undo", "Undo last step (Ctrl+Z)"},
    {"edit.redo", "Redo last undone step (Ctrl+Y)"},
    {"edit.cut", "Cut selection to clipboard (Ctrl+X)"},
    {"edit.copy", "Copy selection to clipboard (Ctrl+C)"},
    {"edit.paste", "Paste clipboard onto active layer (Ctrl+V)"},
    {"edit.duplicate", "Duplicate selection (Ctrl+D)"},
    {"edit.clone", "Clone selection in place (Ctrl+Shift+D)"},
    {"edit.delete", "Delete selected object(s) (Delete)"},
    {"edit.selectAll", "Select all objects on active layer (Ctrl+A)"},
    {"edit.deselect", "Clear selection (Ctrl+Shift+A)"},
    {"object.group", "Group selected objects into a single compound object (Ctrl+G)"},
    {"object.ungroup", "Ungroup selected group into individual objects (Ctrl+Shift+G)"},
    {"object.bringToFront", "Bring selection to front of layer"},
    {"object.sendToBack", "Send selection to back of layer"},
    {"object.flipHorizontal", "Flip selection horizontally"},
    {"object.flipVertical", "Flip selection vertically"},
    {"object.rotate90", "Rotate selection 90° clockwise"},
    {"object.scale125", "Scale selection to 125%"},
    {"object.scale80", "Scale selection to 80%"},
    {"object.convertToPath", "Convert geometric primitive or text to editable Vector Path"},
    {"object.convertToSymbol", "Convert selection to reusable Library Symbol (F8)"},
    {"object.flattenToBitmap", "Rasterize selection into an editable Bitmap object"},
    {"align.left", "Align selection to left edge"},
    {"align.centerHorizontal", "Align selection to horizontal center"},
    {"align.right", "Align selection to right edge"},
    {"align.top", "Align selection to top edge"},
    {"align.centerVertical", "Align selection to vertical center"},
    {"align.bottom", "Align selection to bottom edge"},
    {"autoshape.roundedRect", "Insert Rounded Rectangle Auto Shape"},
    {"autoshape.star", "Insert 5-Point Star Auto Shape"},
    {"autoshape.polygon", "Insert Smart Polygon Auto Shape"},
    {"autoshape.arrow", "Insert Arrow Auto Shape"},
    {"autoshape.callout", "Insert Talk Bubble / Callout Auto Shape"},
    {"autoshape.gear", "Insert Cog / Gear Auto Shape"},
    {"autoshape.spiral", "Insert Spiral Auto Shape"},
    {"filter.dropShadow", "Add Live Filter: Drop Shadow"},
    {"filter.innerShadow", "Add Live Filter: Inner Shadow"},
    {"filter.outerGlow", "Add Live Filter: Outer Glow"},
    {"filter.innerBevel", "Add Live Filter: Inner Bevel"},
    {"filter.gaussianBlur", "Add Live Filter: Gaussian Blur"},
    {"filter.brighten", "Adjust Color: Brightness +"},
    {"filter.darken", "Adjust Color: Darken -"},
    {"filter.invert", "Adjust Color: Invert Colors"},
    {"filter.grayscale", "Adjust Color: Convert to Grayscale"},
    {"filter.sepia", "Adjust Color: Sepia Tone"},
    {"filter.clearAll", "Remove all Live Filters from selection"},
    {"web.insertSlice", "Insert Web Slice overlay on Web Layer"},
    {"web.insertHotspot", "Insert Web Hotspot on Web Layer"},
    {"web.copyCss", "Generate and copy CSS3 properties for selection"},
    {"view.fitInWindow", "Zoom to fit page in viewport (Ctrl+0)"},
    {"view.zoom100", "Set magnification to 100%"},
    {"view.toggleGrid", "Toggle document grid overlay"},
    {"view.toggleGuides", "Toggle cyan guides overlay"},
    {"view.toggleRulers", "Toggle pixel rulers"},
    {"theme.dark", "Switch to Dark (RV8 Charcoal) theme"},
    {"theme.light", "Switch to Light (RV8 Classic Platinum) theme"},
    {"theme.system", "Follow OS system theme"},
}};

// Runs one catalogue command on the state and returns its reply: the status
// message the operation left, or the command's own reply. The id is compared
// exactly; any other text fails with "Unknown command: {}". A command that
// does nothing fails too, its refusal also left in the status: an edit that
// found nothing to act on (with the operation's own text, or "{id} refused:
// nothing to act on"), "Nothing to undo" or "Nothing to redo", and an edit
// refused at the object limit or for want of memory.
Result<std::string> run_command(EditorApp& app, std::string_view id);

}  // namespace tavorline
