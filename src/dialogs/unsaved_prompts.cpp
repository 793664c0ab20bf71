/*
 * Draws the contents of three prompts: quitting with unsaved documents, closing one changed tab,
 * and saving over a file that changed on disk. Each function lays out a header, its explaining
 * text and a row of buttons, and passes a pressed button on to the matching function of the core.
 * The outcome goes back through a bool reference, which is set to true or left alone but never
 * cleared, so the caller must start it at false.
 */
#include "dialogs/unsaved_prompts.h"

#include <imgui.h>

#include "app/editor_app.h"
#include "app/files/disk_changes.h"
#include "app/files/unsaved_prompts.h"
#include "dialogs/dialog_chrome.h"
#include "dialogs/dialog_rows.h"
#include "ui/capped_text.h"

namespace tavorline {

void show_quit_prompt(const Palette& palette, std::size_t count, const std::vector<std::string>& names,
                      EditorApp& app, bool& close_request) {
    dialog_header(palette, "Unsaved changes", quit_prompt_subtitle(count));
    dialog_strong_label(palette.text, quit_prompt_count_line(count));
    ImGui::Dummy(ImVec2(1.0f, 3.0f));
    // Names and other text of unknown length are cut to a cap before they reach a label, here and
    // in the other prompts.
    std::string first = quit_prompt_name_line(app, names);
    dialog_small_label(palette.text_dim, cut_to_cap(first, 1024));
    dialog_small_label(palette.text_dim,
                       "Save all documents before quitting? Untitled documents will each ask for a filename.");
    // The line about flat files appears only when there is something to say; the wrap position
    // pushed for it must be popped inside the same branch.
    if (std::string flat = quit_prompt_flat_line(app); !flat.empty()) {
        ImGui::PushTextWrapPos(0.0f);
        dialog_small_label(palette.text_dim, cut_to_cap(flat, 1024));
        ImGui::PopTextWrapPos();
    }
    dialog_separator(palette.stroke);

    // The save runs only on a press, as && stops at an unpressed button. When it returns false,
    // `close_request` is left alone and the quit does not go ahead from here.
    if (dialog_button(palette, "Save All & Quit") && quit_prompt_save_all(app)) close_request = true;
    ImGui::SameLine();
    if (ImGui::Button("Discard & Quit")) {
        quit_prompt_discard(app);
        close_request = true;
    }
    align_to_right_for("Cancel");
    // Cancel tells the core but leaves `close_request` alone, unlike Cancel in the close-tab
    // prompt, where every button sets it.
    if (ImGui::Button("Cancel")) quit_prompt_cancel(app);
}

void show_close_tab_prompt(const Palette& palette, const std::string& name, bool has_path, std::size_t tab,
                           EditorApp& app, bool& close_request) {
    // Read once, before any button can act on the tab, so the question and the save button's label
    // agree within the frame.
    const bool flat_file = tab_file_holds_flat_picture(app, tab);
    dialog_header(palette, "Save changes?", close_tab_prompt_subtitle(cut_to_cap(name, 1024)));
    // The longer question of a flat file wraps inside the prompt's width.
    ImGui::PushTextWrapPos(0.0f);
    dialog_label(palette.text,
                 flat_file ? std::string(close_tab_prompt_flat_question()) : close_tab_prompt_question(has_path));
    ImGui::PopTextWrapPos();
    dialog_small_label(palette.text_dim, "Closing without saving discards the changes.");
    dialog_separator(palette.stroke);

    if (dialog_button(palette, std::string(close_tab_prompt_save_label(flat_file)).c_str())) {
        close_tab_prompt_save(app, tab);
        close_request = true;
    }
    ImGui::SameLine();
    if (ImGui::Button("Don't Save")) {
        close_tab_prompt_dont_save(app, tab);
        close_request = true;
    }
    align_to_right_for("Cancel");
    if (ImGui::Button("Cancel")) {
        close_tab_prompt_cancel(app);
        close_request = true;
    }
}

void disk_change_body(EditorApp& app, const Palette& palette, bool& answered) {
    // With no question stored there is nothing to ask, so the prompt counts as answered at once.
    // The return also protects the dereference of the optional further down.
    if (!app.disk_change_question) {
        answered = true;
        return;
    }
    dialog_header(palette, "Changed on disk", "Saving now writes over what is there.");
    ImGui::PushTextWrapPos(0.0f);
    dialog_label(palette.text, cut_to_cap(disk_change_question_text(*app.disk_change_question), 4096));
    ImGui::PopTextWrapPos();
    dialog_small_label(palette.text_dim, "Replace writes this document over it; Save As… keeps both.");
    dialog_separator(palette.stroke);

    // Replace writes over the newer file: the answer drawn as the one to
    // take is Save As…, which loses nothing.
    if (ImGui::Button("Replace")) {
        // The answer functions take only `app`, so the stored question must still be there when
        // they are called; nothing here clears it first.
        answer_disk_change_replace(app);
        answered = true;
    }
    ImGui::SameLine();
    if (dialog_button(palette, "Save As…")) {
        answer_disk_change_save_as(app);
        answered = true;
    }
    align_to_right_for("Cancel");
    if (ImGui::Button("Cancel")) {
        answer_disk_change_cancel(app);
        answered = true;
    }
}

void unsaved_changes_body(EditorApp& app, const Palette& palette, UnsavedChangesPrompt& prompt) {
    bool quit = false;
    show_quit_prompt(palette, prompt.count, prompt.names, app, quit);
    // Or-ed in, so a quit already asked for is not lost in a later frame where no button is
    // pressed.
    prompt.quit = prompt.quit || quit;
}

void save_changes_body(EditorApp& app, const Palette& palette, SaveChangesPrompt& prompt) {
    // `prompt.answered` stays false: an answer that works off the close
    // queue may already have handed `pending_close_tab` to the next tab.
    bool ended = false;
    // `ended` only satisfies the signature; its value is dropped here.
    show_close_tab_prompt(palette, prompt.name, prompt.has_path, prompt.index, app, ended);
}

}  // namespace tavorline
