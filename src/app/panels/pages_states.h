#pragma once

// What the Pages and States panels show and what their rows and buttons do.
// Page and state changes here record no undo step; each empties the
// selection, whose indices named objects of the page or state left.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/inspector/edit_gestures.h"

namespace tavorline {

struct EditorApp;

// "{:02}  {} ({:.0}×{:.0})": number, name, width and height of page `index`.
std::string page_row_label(const EditorApp& app, std::size_t index);
// "{} Page{}".
std::string page_count_label(std::size_t count);

// A page row click: the page becomes current with its bottom layer active.
void click_page_row(EditorApp& app, std::size_t index);
// Delete Page works with two or more pages.
bool can_delete_page(const EditorApp& app);
void delete_page_from_panel(EditorApp& app);
void duplicate_page_from_panel(EditorApp& app);

// "{:02}" and "{} ({})" (name, objects of all the state's layers) of state `index`.
std::string state_number_label(std::size_t index);
std::string state_row_label(const EditorApp& app, std::size_t index);

// A state row click: stores the working layers into the current state, then
// loads state `index`.
void click_state_row(EditorApp& app, std::size_t index);

inline constexpr std::uint32_t kMinStateDelay = 1;
inline constexpr std::uint32_t kMaxStateDelay = 1000;
// Writes the delay (held to 1..1000 hundredths of a second) into state
// `index`: one undo step per gesture (a drag over many frames is one).
void set_state_delay(EditorApp& app, std::size_t index, std::int64_t delay_cs, EditGesture gesture = {});

}  // namespace tavorline
