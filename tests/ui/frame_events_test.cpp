/*
 * Checks how keyboard and mouse input travels from GLFW to the widgets and to the editor's own
 * events. Input waits in a queue: `take_frame_input` cuts off what one frame may see,
 * `feed_frame_input` applies it to ImGui and returns the editor's events, and then the frame is
 * drawn. Some tests look just at where the queue is cut, while others run real widgets and compare
 * the resulting text, values, drags and clicks. A `HeldInput` carries state from one feed to the
 * next, so the frames of a run must share the same one.
 */
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <deque>
#include <functional>
#include <utility>

#include "ui/capped_text.h"
#include "ui/frame_events.h"
#include "ui/frame_events_queue.h"
#include "ui/number_fields.h"
#include "ui_harness.h"

using namespace tavorline;

TEST(FrameEvents, KeysMapToGlfwAndBack) {
    // Walks the enum by value up to `CloseBracket`, so a key added after that one is not covered
    // until this bound moves.
    for (int index = 0; index <= static_cast<int>(Key::CloseBracket); ++index) {
        Key key = static_cast<Key>(index);
        Key back = Key::A;
        ASSERT_TRUE(key_from_glfw(glfw_key_code(key), back)) << index;
        EXPECT_EQ(back, key) << index;
    }
    // Keypad codes share a `Key` with the main keys, so they map in one direction and can't be
    // part of the round trip above. Shift alone is refused; modifiers travel as flags on the key
    // events.
    Key key = Key::A;
    EXPECT_TRUE(key_from_glfw(GLFW_KEY_KP_ENTER, key));
    EXPECT_EQ(key, Key::Enter);
    EXPECT_TRUE(key_from_glfw(GLFW_KEY_KP_7, key));
    EXPECT_EQ(key, Key::Num7);
    EXPECT_FALSE(key_from_glfw(GLFW_KEY_LEFT_SHIFT, key));
}

TEST(FrameEvents, AConsumedKeyIsHiddenFromTheWidgets) {
    ui_test::UiHarness ui;
    for (bool consume : {false, true}) {
        ui.press_key(Key::Tab);
        bool widgets_saw_it = false;
        ui.frame([&] {
            ASSERT_EQ(ui.window.events.size(), 1u);
            // The event has to be consumed before the widgets ask about the key. It stays in the
            // list, marked as consumed, while ImGui no longer reports the press in this frame.
            if (consume) consume_event(ImGui::GetIO(), ui.window.events[0]);
            widgets_saw_it = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Tab));
        });
        EXPECT_EQ(widgets_saw_it, !consume);
        EXPECT_EQ(ui.window.events[0].consumed, consume);
        ui.frame([] {});
    }
}

namespace {

// `mods` stands for the modifier bits GLFW reports with a key. The tests have to pass them by
// hand, in step with the modifier presses they queue.
QueuedInput key(int code, bool pressed, int mods = 0) { return queued_key(code, pressed, false, mods); }
QueuedInput button(bool pressed) { return queued_button(0, pressed, ImVec2(10, 10)); }

// The sizes of the frames the queue is handed out in.
std::vector<std::size_t> frame_sizes(std::vector<QueuedInput> inputs) {
    std::deque<QueuedInput> pending(inputs.begin(), inputs.end());
    std::vector<std::size_t> sizes;
    while (!pending.empty()) sizes.push_back(take_frame_input(pending).size());
    return sizes;
}

// Runs the queued input frame by frame, as the window shell does, with
// `body` drawing each frame; then one frame more. Each of `arrivals` comes
// before one frame, the first before the first; the queue then runs dry.
void run_arriving(ui_test::UiHarness& ui, HeldInput& held, const std::vector<std::vector<QueuedInput>>& arrivals,
                  const std::function<void()>& body) {
    std::deque<QueuedInput> pending;
    std::size_t arrived = 0;
    do {
        // One group arrives per frame and goes behind whatever is left over, so the order of the
        // input is kept even when the queue empties more slowly than input arrives.
        if (arrived < arrivals.size()) {
            pending.insert(pending.end(), arrivals[arrived].begin(), arrivals[arrived].end());
            ++arrived;
        }
        // The feed comes before the drawing, so ImGui's input state and the editor's events both
        // belong to the frame about to be drawn.
        std::vector<InputEvent> events = feed_frame_input(ui.io(), held, take_frame_input(pending));
        for (InputEvent& event : events) ui.queue_event(std::move(event));
        ui.frame(body);
    } while (!pending.empty() || arrived < arrivals.size());
    // A widget may show its reaction a frame after the input that caused it; this frame lets that
    // happen before the caller checks.
    ui.frame(body);
}

// For input that has all arrived before the first frame, with no key or button held from earlier.
void run_queued(ui_test::UiHarness& ui, std::deque<QueuedInput> pending, const std::function<void()>& body) {
    HeldInput held;
    run_arriving(ui, held, {std::vector<QueuedInput>(pending.begin(), pending.end())}, body);
}

}  // namespace

TEST(FrameEventsQueue, EachFrameGetsOneTransitionOfAKeyOrButtonAndCharactersWaitForEditingKeys) {
    const int ctrl = GLFW_KEY_LEFT_CONTROL;
    struct Case {
        const char* what;
        std::vector<QueuedInput> inputs;
        // The expected frame sizes, in order. They can add up to more than the inputs, because a
        // pause counts as a frame of one: in the Tab case, seven inputs give 3 + 1 + 1 + 3 = 8,
        // where the first 1 is Tab's press and the second the pause after it.
        std::vector<std::size_t> frames;
    } cases[] = {
        {"a click inside one frame", {button(true), button(false)}, {1, 1}},
        {"the pointer comes a frame before its press", {queued_pointer(ImVec2(5, 5)), button(true), button(false)},
         {1, 1, 1}},
        {"Shift held for a click", {key(GLFW_KEY_LEFT_SHIFT, true), button(true), button(false)}, {2, 1}},
        {"keys after a click wait for it", {button(true), key(GLFW_KEY_DELETE, true)}, {1, 1}},
        {"Ctrl+A then typing",
         {key(ctrl, true), key(GLFW_KEY_A, true, GLFW_MOD_CONTROL), key(GLFW_KEY_A, false, GLFW_MOD_CONTROL),
          key(ctrl, false, GLFW_MOD_CONTROL), key(GLFW_KEY_X, true), queued_character('x'), key(GLFW_KEY_X, false)},
         {2, 5}},
        {"a modifier let go after its key waits for the next frame (Ctrl went down a frame before)",
         {key(GLFW_KEY_A, true, GLFW_MOD_CONTROL), key(ctrl, false, GLFW_MOD_CONTROL), key(GLFW_KEY_A, false)},
         {1, 2}},
        {"a modifier pressed after a character waits for the next frame",
         {key(GLFW_KEY_X, true), queued_character('x'), key(GLFW_KEY_X, false), key(ctrl, true),
          key(GLFW_KEY_A, true, GLFW_MOD_CONTROL)},
         {3, 2}},
        {"a character after BackSpace", {key(GLFW_KEY_BACKSPACE, true), queued_character('a')}, {1, 1}},
        {"typing goes at a frame for each run of different keys",
         {key(GLFW_KEY_Q, true), queued_character('q'), key(GLFW_KEY_Q, false), key(GLFW_KEY_W, true),
          queued_character('w'), key(GLFW_KEY_W, false), key(GLFW_KEY_W, true), queued_character('w'),
          key(GLFW_KEY_W, false)},
         {6, 3}},
        {"auto-repeats ride along", {key(GLFW_KEY_LEFT, true), queued_key(GLFW_KEY_LEFT, true, true, 0),
                                     queued_key(GLFW_KEY_LEFT, true, true, 0)}, {3}},
        {"Tab waits for the typing before it, and a pause follows it",
         {key(GLFW_KEY_X, true), queued_character('x'), key(GLFW_KEY_X, false), key(GLFW_KEY_TAB, true),
          key(GLFW_KEY_TAB, false), key(GLFW_KEY_Y, true), queued_character('y')},
         {3, 1, 1, 3}},
        {"so do Escape and Enter",
         {key(GLFW_KEY_X, true), queued_character('x'), key(GLFW_KEY_ESCAPE, true), key(GLFW_KEY_KP_ENTER, true)},
         {2, 1, 1, 1, 1}},
        {"Shift rides along with Shift+Tab",
         {key(GLFW_KEY_LEFT_SHIFT, true), key(GLFW_KEY_TAB, true, GLFW_MOD_SHIFT),
          key(GLFW_KEY_TAB, false, GLFW_MOD_SHIFT), key(GLFW_KEY_LEFT_SHIFT, false, GLFW_MOD_SHIFT)},
         {2, 1, 2}},
        {"a chord ends its frame: Ctrl+C comes before Ctrl+V",
         {key(ctrl, true), key(GLFW_KEY_C, true, GLFW_MOD_CONTROL), key(GLFW_KEY_C, false, GLFW_MOD_CONTROL),
          key(GLFW_KEY_V, true, GLFW_MOD_CONTROL), key(GLFW_KEY_V, false, GLFW_MOD_CONTROL),
          key(ctrl, false, GLFW_MOD_CONTROL)},
         {2, 2, 2}},
        {"a paste press comes a frame after the pointer moved to where it was made", [] {
             // Built through `queue_key`, because that is what adds the pointer's move. Two
             // presses become three entries, the extra one taking the pointer from (0, 0) to (5,
             // 5), and the paste press is left alone in the second frame.
             std::deque<QueuedInput> pending;
             ImVec2 told(0, 0);
             queue_key(pending, told, key(ctrl, true), ImVec2(5, 5));
             queue_key(pending, told, queued_key(GLFW_KEY_V, true, false, GLFW_MOD_CONTROL, [] { return std::string(); }),
                       ImVec2(5, 5));
             return std::vector<QueuedInput>(pending.begin(), pending.end());
         }(),
         {2, 1}},
    };
    for (Case& c : cases) EXPECT_EQ(frame_sizes(std::move(c.inputs)), c.frames) << c.what;
}

// Ctrl+V reads the clipboard when its frame is fed: a copy in a frame
// before it (Ctrl+C just before) is what it pastes.
TEST(FrameEventsQueue, KeysCarryTheLayoutsEventsAndCtrlVThePastedText) {
    ui_test::UiHarness ui;
    std::string clipboard = "before the copy";
    // The queued key holds a function that reads the clipboard, not its text. The variable is
    // captured by reference and changed after queueing, so a read made too early would give
    // "before the copy".
    QueuedInput paste = queued_key(GLFW_KEY_V, true, false, GLFW_MOD_CONTROL, [&] { return clipboard; });
    clipboard = "pasted";
    HeldInput held;
    std::vector<InputEvent> events = feed_frame_input(ui.io(), held, {paste});
    // The key press comes first and the pasted text second, both from the single queued input.
    ASSERT_EQ(events.size(), 2u);
    const auto& pressed = std::get<KeyEvent>(events[0].event);
    EXPECT_EQ(pressed.key, Key::V);
    EXPECT_TRUE(pressed.modifiers.ctrl);
    EXPECT_EQ(std::get<ClipboardEvent>(events[1].event).text, "pasted");
    // It lands where it was pressed, wherever the pointer went since: the
    // frames before it see the pointer there too.
    std::deque<QueuedInput> pending;
    // `told` is the pointer position the queue has last passed on. Here it equals the place of the
    // press, while the harness's pointer is then moved away to (300, 200).
    ImVec2 told(30, 40);
    queue_key(pending, told, paste, ImVec2(30, 40));
    EXPECT_EQ(pending_paste_pointer(pending), std::optional<ImVec2>(ImVec2(30, 40)));
    ui.move_mouse(ImVec2(300, 200));
    // Feeding the paste has to bring the pointer back from (300, 200) to (30, 40). With the press
    // taken out of the queue, there is no pending paste position any more.
    feed_frame_input(ui.io(), held, take_frame_input(pending));
    EXPECT_EQ(ui.io().MousePos, ImVec2(30, 40));
    EXPECT_FALSE(pending_paste_pointer(pending));
    EXPECT_TRUE(queued_key(GLFW_KEY_LEFT_CONTROL, true, false, 0).events.empty()) << "the toolkit's alone";
    // U+00E9 lies above ASCII, so UTF-8 needs two bytes: its top bits 00011 go into 0xC3 and its
    // low six, 101001, into 0xA9.
    EXPECT_EQ(std::get<TextEvent>(queued_character(0xE9).events[0].event).text, "\xC3\xA9");
}

// Press and release between two frames, as a quick click or tap gives:
// the button still sees its click, and a quick Ctrl+A or Shift+Home in a
// field selects its text, so the typing after it replaces it, whichever
// key of the chord comes up first.
TEST(FrameEventsQueue, QuickInputReachesTheWidgets) {
    ui_test::UiHarness ui;
    ui.move_mouse(ImVec2(30, 20));
    int clicks = 0;
    std::string text = "old text";
    bool activate = false;
    auto body = [&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(400, 200));
        ImGui::Begin("quick", nullptr, ImGuiWindowFlags_NoDecoration);
        if (ImGui::Button("Press", ImVec2(100, 30))) ++clicks;
        // Starts editing the field as keyboard navigation would, without a click. The request must
        // be made before the field is drawn in the same frame, and `exchange` makes it work once.
        if (std::exchange(activate, false)) GImGui->NavActivateInputId = ImGui::GetID("##field");
        capped_input_text("##field", text);
        ImGui::End();
    };
    // ImGui finds the hovered window among those already drawn, so the window needs one frame
    // before a click can reach its button.
    ui.frame(body);
    run_queued(ui, {button(true), button(false)}, body);
    EXPECT_EQ(clicks, 1);

    // Chords whose modifier comes up before or after the key, its press
    // arriving with the key or a frame before it, each followed by typing
    // that must replace the whole text.
    const int ctrl = GLFW_KEY_LEFT_CONTROL;
    const int shift = GLFW_KEY_LEFT_SHIFT;
    const std::vector<QueuedInput> typing = {key(GLFW_KEY_N, true), queued_character('n'), key(GLFW_KEY_N, false),
                                             key(GLFW_KEY_E, true), queued_character('e'), key(GLFW_KEY_E, false),
                                             key(GLFW_KEY_W, true), queued_character('w'), key(GLFW_KEY_W, false)};
    const struct {
        const char* what;
        std::vector<std::vector<QueuedInput>> arrivals;  // the typing arrives with the last
    } cases[] = {
        {"Ctrl+A, the key up first",
         {{key(ctrl, true), key(GLFW_KEY_A, true, GLFW_MOD_CONTROL), key(GLFW_KEY_A, false, GLFW_MOD_CONTROL),
           key(ctrl, false, GLFW_MOD_CONTROL)}}},
        {"Ctrl+A, Ctrl down a frame before and up first",
         {{key(ctrl, true)},
          {key(GLFW_KEY_A, true, GLFW_MOD_CONTROL), key(ctrl, false, GLFW_MOD_CONTROL), key(GLFW_KEY_A, false)}}},
        {"End then Shift+Home, Shift down a frame before and up first",
         {{key(GLFW_KEY_END, true), key(GLFW_KEY_END, false), key(shift, true)},
          {key(GLFW_KEY_HOME, true, GLFW_MOD_SHIFT), key(shift, false, GLFW_MOD_SHIFT), key(GLFW_KEY_HOME, false)}}},
    };
    for (const auto& c : cases) {
        text = "old text";
        activate = true;
        ui.frame(body);
        ASSERT_NE(ImGui::GetActiveID(), 0u) << "the field is being edited";
        std::vector<std::vector<QueuedInput>> arrivals = c.arrivals;
        // The typing joins the last group, so it is already waiting behind the chord when the
        // chord is fed. That is why the groups are copied from the constant table first.
        arrivals.back().insert(arrivals.back().end(), typing.begin(), typing.end());
        HeldInput held;
        run_arriving(ui, held, arrivals, body);
        EXPECT_EQ(text, "new") << c.what;
        // The modifier's release must get through even where it comes before the key's. A modifier
        // left down would turn later typing into shortcuts.
        EXPECT_FALSE(ImGui::GetIO().KeyCtrl) << c.what;
        EXPECT_FALSE(ImGui::GetIO().KeyShift) << c.what;
        // While a field is active, ImGui edits its own copy of the text. Ending the edit here
        // keeps that copy from overriding the "old text" set for the next case.
        ImGui::ClearActiveID();
    }
}

// Press, moves and release between two frames (a slow frame, a quick flick):
// the pointer reaches the release's position while the button is still
// held, so a drag ends where it was let go instead of where it began.
TEST(FrameEventsQueue, ADragBetweenTwoFramesEndsWhereItWasLetGo) {
    ui_test::UiHarness ui;
    ui.move_mouse(ImVec2(50, 50));
    ImVec2 dragged(0, 0);
    int releases = 0;
    auto body = [&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(400, 300));
        ImGui::Begin("drag", nullptr, ImGuiWindowFlags_NoDecoration);
        // The area is large enough for both drags, which end at (170, 140) and (190, 130), so the
        // button stays hovered from press to release.
        ImGui::InvisibleButton("##area", ImVec2(380, 280));
        // The threshold of 0 reports movement of any length. The value is taken while the item is
        // active, so it keeps the last position seen with the button held: a pointer that moved
        // only together with the release would leave it short.
        if (ImGui::IsItemActive()) dragged = ImGui::GetMouseDragDelta(ImGuiMouseButton_Left, 0.0f);
        if (ImGui::IsItemDeactivated()) ++releases;
        ImGui::End();
    };
    ui.frame(body);
    const struct {
        const char* what;
        ImVec2 press;
    } cases[] = {{"pressed where the toolkit saw the pointer", ImVec2(50, 50)},
                 {"pressed after a move no frame showed", ImVec2(70, 40)}};
    for (const auto& c : cases) {
        // Puts the pointer back and shows it to ImGui in a frame, so both cases start from the
        // same known position.
        ui.move_mouse(ImVec2(50, 50));
        ui.frame(body);
        dragged = ImVec2(0, 0);
        releases = 0;
        std::deque<QueuedInput> pending;
        // Matches what ImGui has just seen. In the second case the press is made at (70, 40), so
        // the queue has to bring the pointer there first, or the drag would be measured from (50,
        // 50) and come out as 140 by 80.
        ImVec2 told(50, 50);
        queue_button(pending, told, 0, true, c.press);
        queue_button(pending, told, 0, false, ImVec2(c.press.x + 120, c.press.y + 90));
        // Queueing moves `told` on to the release's position at once, before any frame has been
        // fed: 170 in the first case, 190 in the second.
        EXPECT_EQ(told.x, c.press.x + 120) << c.what;
        run_queued(ui, std::move(pending), body);
        EXPECT_EQ(releases, 1) << c.what;
        EXPECT_EQ(dragged.x, 120.0f) << c.what;
        EXPECT_EQ(dragged.y, 90.0f) << c.what;
    }
}

// Two clicks fed one transition a frame: whether they make a double click
// goes by when they were made, not by how long the frames took.
TEST(FrameEventsQueue, ADoubleClickIsToldByWhenItsClicksWereMade) {
    ui_test::UiHarness ui;
    ui.move_mouse(ImVec2(10, 10));
    const struct {
        const char* what;
        double second_click;  // when the second press was made, the first at 0 (negative: not known)
        float frame_seconds;  // each frame's time step
        // ImGui's default limit is 0.30 s, and the two presses are fed two frames apart. Frames of
        // 0.25 s put them 0.5 s apart although they were made within 0.1 s; frames of 1/60 s put
        // them about 0.03 s apart although they were made 0.5 s apart. Judging by frame time would
        // get both of these wrong.
        int double_clicks;
    } cases[] = {
        {"quick clicks taken by slow frames", 0.1, 0.25f, 1},
        {"slow clicks taken by quick frames (a backlog)", 0.5, 1.0f / 60.0f, 0},
        {"quick clicks taken by quick frames", 0.1, 1.0f / 60.0f, 1},
        {"clicks made at unknown times: the frames decide", -1.0, 1.0f / 60.0f, 1},
    };
    for (const auto& c : cases) {
        // When the second time is unknown, the first is made unknown too, so no real time is
        // compared with a missing one.
        const double first = c.second_click < 0 ? -1.0 : 0.0;
        std::deque<QueuedInput> pending = {
            queued_button(0, true, ImVec2(10, 10), first), queued_button(0, false, ImVec2(10, 10), first),
            queued_button(0, true, ImVec2(10, 10), c.second_click),
            queued_button(0, false, ImVec2(10, 10), c.second_click)};
        HeldInput held;
        int double_clicks = 0;
        while (!pending.empty()) {
            ui.io().DeltaTime = c.frame_seconds;  // as the platform backend sets it before the feed
            feed_frame_input(ui.io(), held, take_frame_input(pending));
            ui.advance(c.frame_seconds);
            // ImGui reports a double click in the frame of the second press alone, so adding up
            // over the frames counts double clicks and not frames.
            ui.frame([&] { double_clicks += ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left) ? 1 : 0; });
        }
        EXPECT_EQ(double_clicks, c.double_clicks) << c.what;
        ui.advance(1.0f);  // the next case's first click is a click of its own
        ui.frame([] {});
    }
}

namespace {

// Presses, characters and releases of typed text (digits, lower-case letters).
std::vector<QueuedInput> typed(std::string_view text) {
    std::vector<QueuedInput> inputs;
    for (char c : text) {
        // Anything outside a to z is taken as a digit, so other characters would give a wrong key
        // code. For example, 'n' becomes `GLFW_KEY_A` + 13.
        const int code = c >= 'a' && c <= 'z' ? GLFW_KEY_A + (c - 'a') : GLFW_KEY_0 + (c - '0');
        inputs.push_back(key(code, true));
        inputs.push_back(queued_character(static_cast<unsigned char>(c)));
        inputs.push_back(key(code, false));
    }
    return inputs;
}

std::vector<QueuedInput> joined(std::vector<std::vector<QueuedInput>> parts) {
    std::vector<QueuedInput> all;
    for (auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

}  // namespace

// Keys typed right after Tab, Shift+Tab or Enter land where the focus went,
// however quickly they follow: all arriving between two frames, or spread.
TEST(FrameEventsQueue, KeysAfterTabLandInTheFieldTabMovedTo) {
    ui_test::UiHarness ui;
    float fields[3] = {};
    ImGuiID ids[3] = {};
    std::optional<int> activate;
    auto body = [&] {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(400, 200));
        ImGui::Begin("tabbing", nullptr, ImGuiWindowFlags_NoDecoration);
        for (int i = 0; i < 3; ++i) {
            ImGui::PushID(i);
            // The three fields share a label, so the pushed index is what tells their ids apart.
            // The ids are taken inside that scope to match the widgets' own, and they are filled
            // in once a frame has been drawn.
            ids[i] = ImGui::GetID("##field");
            if (activate == i) GImGui->NavActivateInputId = ids[i];
            drag_number("##field", fields[i], 1.0f, 0.0f, 0.0f, "%.0f");
            ImGui::PopID();
        }
        // Cleared after the loop, so the request lasts one frame; otherwise it would keep pulling
        // the focus back to the starting field after Tab.
        activate.reset();
        ImGui::End();
    };
    const QueuedInput tab = key(GLFW_KEY_TAB, true), tab_up = key(GLFW_KEY_TAB, false);
    const int shift = GLFW_KEY_LEFT_SHIFT;
    const struct {
        const char* what;
        int from, to;
        std::vector<QueuedInput> moving;
    } cases[] = {
        {"Tab to the next field", 0, 1, {tab, tab_up}},
        {"Tab from the last field to the first", 2, 0, {tab, tab_up}},
        {"Shift+Tab to the field before",
         1, 0,
         {key(shift, true), key(GLFW_KEY_TAB, true, GLFW_MOD_SHIFT), key(GLFW_KEY_TAB, false, GLFW_MOD_SHIFT),
          key(shift, false, GLFW_MOD_SHIFT)}},
    };
    for (const auto& c : cases) {
        for (bool spread : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (spread ? ", a key a frame" : ", at once"));
            std::fill(std::begin(fields), std::end(fields), 0.0f);
            activate = c.from;
            ui.frame(body);
            ui.frame(body);
            ASSERT_EQ(ImGui::GetActiveID(), ids[c.from]);
            // The digits typed before and after the move differ, so a stray one can be recognised:
            // if the 1 came too early, the fields would read 451 and 2 instead of 45 and 102.
            const std::vector<QueuedInput> all = joined({typed("45"), c.moving, typed("102")});
            std::vector<std::vector<QueuedInput>> arrivals;
            if (spread) {
                // For the plain Tab cases this makes 6 + 2 + 9 = 17 groups of one input, against a
                // single group of 17 when everything arrives at once.
                for (const QueuedInput& input : all) arrivals.push_back({input});
            } else {
                arrivals.push_back(all);
            }
            HeldInput held;
            run_arriving(ui, held, arrivals, body);
            // Checked before Enter, which ends the editing and would take the focus from the
            // field.
            EXPECT_EQ(ImGui::GetActiveID(), ids[c.to]);
            // The second number is still being edited, so Enter is needed to store it. The first
            // one was left through Tab and must have been stored by that alone.
            ui.press_key(Key::Enter);
            ui.frame(body);
            ui.frame(body);
            EXPECT_EQ(fields[c.from], 45.0f);
            EXPECT_EQ(fields[c.to], 102.0f);
            // Leaves no field active, and the frame after it lets ImGui see that, before the next
            // round resets the values and picks another starting field.
            ImGui::ClearActiveID();
            ui.frame(body);
        }
    }
}
