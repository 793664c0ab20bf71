/*
 * Searches and rewrites object names, text and colours across the whole document. `prepare_search`
 * copies the settings once, and `object_matches_search` tests one object against that copy.
 * Replace All goes from `replace_all_matches` to the text or colour routine; each pushes an undo
 * step first, then hands `replace_on_every_page` a function that edits one object. Searches that
 * ignore case work on lower-cased copies: for replacing, `lower_with_edits` also keeps a map from
 * lowered bytes back to source bytes, so that `replace_all_in_text` cuts the original text in the
 * right places.
 */
#include "app/find_replace/find_replace.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>
#include <optional>
#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/edits.h>
#include <utility>
#include <vector>

#include "app/edit/history.h"
#include "app/editor_app.h"
#include "doc/document.h"

namespace tavorline {

namespace {

// Indexed by the `kFindScope...` constants, so the order must follow their values 0 to 3.
constexpr std::array<std::string_view, kFindScopeCount> kScopeLabels = {
    "Text & object names", "Fill colors", "Stroke colors", "Any object color"};

// Keeps a scope usable as an index into `kScopeLabels` and as a switch value: 9 becomes 3, "Any
// object color".
std::size_t clamped_scope(std::size_t scope) { return std::min(scope, kFindScopeCount - 1); }

// A lower-cased text and where its pieces came from: every unchanged span maps
// byte for byte, a changed character only at its two ends.
struct LoweredText {
    std::string text;
    // One stretch of the text in both forms. Offsets and lengths are in bytes, `source` in the
    // original and `destination` in the lowered text; the lengths may differ only where `changed`
    // is set.
    struct Span {
        std::size_t source = 0;
        std::size_t destination = 0;
        std::size_t source_length = 0;
        std::size_t destination_length = 0;
        bool changed = false;
    };
    // In ascending order of `destination`, which the binary search in `source_offset` relies on.
    std::vector<Span> spans;

    // The offset in the source text that a boundary of the lowered text stands
    // for, or nothing when the offset falls inside a changed character.
    std::optional<std::size_t> source_offset(std::size_t offset) const {
        // Finds the first span that starts after the offset; the one before it holds the offset.
        // For "aİb" the lowered bytes are a at 0, the changed character at 1 to 3 and b at 4,
        // while in the source b is at 3. Offset 4 therefore gives 3, and offset 2 gives nothing.
        auto after = std::upper_bound(spans.begin(), spans.end(), offset,
                                      [](std::size_t value, const Span& span) { return value < span.destination; });
        if (after == spans.begin()) return offset == 0 ? std::optional<std::size_t>(0) : std::nullopt;
        const Span& span = *(after - 1);
        std::size_t within = offset - span.destination;
        if (within == 0) return span.source;
        // The end of a span is a valid boundary even when the span is changed, because the whole
        // character lies before it. In the usual case the next span starts there and has already
        // answered; this is reached at the end of the text.
        if (within == span.destination_length) return span.source + span.source_length;
        if (span.changed || within > span.destination_length) return std::nullopt;
        return span.source + within;
    }
};

// The cast matters where `char` is signed: bytes from 0x80 up would be negative there and pass the
// comparison.
bool is_ascii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

LoweredText lower_with_edits(std::string_view text) {
    LoweredText lowered;
    // ASCII lowers byte for byte; most names are ASCII and the match count
    // runs every frame.
    if (is_ascii(text)) {
        lowered.text.resize(text.size());
        std::transform(text.begin(), text.end(), lowered.text.begin(),
                       [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
        // One unchanged span over the whole text makes `source_offset` return each offset up to
        // the end as it is.
        lowered.spans = {{0, 0, text.size(), text.size(), false}};
        return lowered;
    }
    icu::StringByteSink<std::string> sink(&lowered.text);
    icu::Edits edits;
    UErrorCode error = U_ZERO_ERROR;
    icu::CaseMap::utf8ToLower("", 0, icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), sink,
                              &edits, error);
    if (U_FAILURE(error)) {
        // Without a mapping the text is compared as it is.
        lowered.text.assign(text);
        // `assign` has replaced whatever the sink received, so the text again equals its source
        // byte for byte and the identity span is true of it.
        lowered.spans = {{0, 0, text.size(), text.size(), false}};
        return lowered;
    }
    // The fine iterator reports adjacent changes one by one. A coarse one would merge them, and a
    // boundary between two changed capitals could no longer be mapped back.
    icu::Edits::Iterator step = edits.getFineIterator();
    while (step.next(error)) {
        lowered.spans.push_back({static_cast<std::size_t>(step.sourceIndex()),
                                 static_cast<std::size_t>(step.destinationIndex()),
                                 static_cast<std::size_t>(step.oldLength()),
                                 static_cast<std::size_t>(step.newLength()), static_cast<bool>(step.hasChange())});
    }
    return lowered;
}

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Whether the lower-cased text holds `lowered_find`. The count line asks
// this of every object in every frame, so it allocates nothing for ASCII
// texts and reuses one buffer for the others.
bool lowered_contains(std::string_view text, std::string_view lowered_find) {
    // A non-ASCII `lowered_find` needs no check here: its bytes from 0x80 up equal no byte of an
    // ASCII text, so the scan fails by itself. An empty one would match at once, which is why
    // `object_matches_search` turns empty searches away first.
    if (is_ascii(text)) {
        if (lowered_find.size() > text.size()) return false;
        for (std::size_t start = 0; start + lowered_find.size() <= text.size(); ++start) {
            std::size_t k = 0;
            while (k < lowered_find.size() && ascii_lower(text[start + k]) == lowered_find[k]) ++k;
            if (k == lowered_find.size()) return true;
        }
        return false;
    }
    // One buffer per thread, whose capacity survives between calls. The sink appends, so without
    // the `clear` the previous object's text would still be searched.
    thread_local std::string lowered;
    lowered.clear();
    icu::StringByteSink<std::string> sink(&lowered);
    UErrorCode error = U_ZERO_ERROR;
    icu::CaseMap::utf8ToLower("", 0, icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), sink,
                              nullptr, error);
    // The same fallback as in `lower_with_edits`: the text is compared unlowered.
    if (U_FAILURE(error)) lowered.assign(text);
    return lowered.find(lowered_find) != std::string::npos;
}

// `lowered_find` is filled only when the case is ignored, so the two branches must read different
// fields of the search.
bool contains_text(std::string_view text, const PreparedSearch& search) {
    if (search.match_case) return text.find(search.find) != std::string_view::npos;
    return lowered_contains(text, search.lowered_find);
}

// An object without a fill compares unequal to any colour. The gradient is tested as well, because
// its two end colours belong to the fill scope.
bool fill_colors_match(const Obj& object, Rgba color) {
    if (object.fill == color) return true;
    return object.gradient && (object.gradient->start == color || object.gradient->end == color);
}

bool stroke_color_matches(const Obj& object, Rgba color) { return object.stroke == color; }

// The colours of a live effect, whether or not it is enabled.
template <class Effect, class Visit>
void for_each_effect_color(Effect& effect, Visit visit) {
    std::visit(
        [&](auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, DropShadow> || std::is_same_v<E, InnerShadow> ||
                          std::is_same_v<E, Glow>) {
                visit(e.color);
            } else if constexpr (std::is_same_v<E, Bevel>) {
                visit(e.highlight);
                visit(e.shadow);
            }
        },
        effect);
}

bool effect_colors_match(const Obj& object, Rgba color) {
    bool found = false;
    for (const LiveEffect& effect : object.effects) {
        for_each_effect_color(effect, [&](const Rgba& c) { found = found || c == color; });
    }
    return found;
}

// Sets every examined colour field equal to `from` to `to`; true when any changed.
bool replace_object_colors(Obj& object, std::size_t scope, Rgba from, Rgba to) {
    bool changed = false;
    // Shared by all the fields, so `changed` tells whether at least one of them was equal to
    // `from`.
    auto swap_color = [&](Rgba& color) {
        if (color == from) {
            color = to;
            changed = true;
        }
    };
    if (scope == kFindScopeFill || scope == kFindScopeAnyColor) {
        if (object.fill) swap_color(*object.fill);
        if (object.gradient) {
            swap_color(object.gradient->start);
            swap_color(object.gradient->end);
        }
    }
    if (scope == kFindScopeStroke || scope == kFindScopeAnyColor) {
        if (object.stroke) swap_color(*object.stroke);
    }
    if (scope == kFindScopeAnyColor) {
        for (LiveEffect& effect : object.effects) for_each_effect_color(effect, swap_color);
    }
    return changed;
}

bool page_has_match(const PreparedSearch& search, const Page& page) {
    for (const Layer& layer : page.layers) {
        for (const Obj& object : layer.objects) {
            if (object_matches_search(search, object)) return true;
        }
    }
    return false;
}

// Visits every page, recording the pages other than the current one in the
// step just pushed before their first change, and keeps each page's current
// state in step with its working layers.
template <class Replace>
void replace_on_every_page(EditorApp& app, Replace replace) {
    const std::size_t current = current_page_index(app.doc);
    // Taken before the first change, so every page is tested against the same settings.
    const PreparedSearch search = prepare_search(app);
    for (std::size_t index = 0; index < app.doc.pages.size(); ++index) {
        Page& page = app.doc.pages[index];
        if (page_has_match(search, page)) {
            // Must come before the loop below: it is handed the layers as they are before the
            // replacement, and undo needs those.
            if (index != current) add_page_to_last_history(app, index, page.layers);
            // Each object is rewritten on a copy, kept only when it changed,
            // so unchanged objects stay shared with the step.
            for (Layer& layer : page.layers) {
                for (std::size_t i = 0; i < layer.objects.size(); ++i) {
                    Obj candidate = layer.objects[i];
                    replace(candidate);
                    // The comparison decides, not what `replace` reports. Replacing "a" with "a"
                    // counts occurrences yet leaves the stored object alone.
                    if (!(candidate == layer.objects[i])) layer.objects.replace(i, std::move(candidate));
                }
            }
        }
        // Done for pages without a match too, so that none is left with a current state that
        // differs from its layers.
        sync_current_state(page);
    }
    app.doc.dirty = true;
}

void replace_all_colors(EditorApp& app, std::size_t scope) {
    const Rgba from = app.search_color;
    const Rgba to = app.replacement_color;
    push_history(app, "Replace Color");
    std::size_t count = 0;
    // With equal colours no field can change, so the walk is skipped. The pages are still synced
    // and the document marked dirty, as the walk would do.
    if (from == to) {
        for (Page& page : app.doc.pages) sync_current_state(page);
        app.doc.dirty = true;
    } else {
        replace_on_every_page(app, [&](Obj& object) {
            // Counts objects, not fields: one whose fill and stroke both change adds 1.
            if (replace_object_colors(object, scope, from, to)) ++count;
        });
    }
    if (count > 0) {
        // The page figure is the size of the document, not the number of pages changed: three
        // objects on one page of five read "3 object(s) across 5 page(s)".
        app.status = fmt::format("Replaced {} with {} in {} object(s) across {} page(s)", color_hex(from),
                                 color_hex(to), count, app.doc.pages.size());
    } else {
        // The label is lowered to sit inside the sentence, as in "No fill colors matched #FF0000".
        app.status = fmt::format("No {} matched {} — nothing replaced", unicode_lower(find_scope_label(scope)),
                                 color_hex(from));
    }
}

void replace_all_text(EditorApp& app) {
    // Checked before `push_history`, so an empty search adds no undo step.
    if (app.find_text.empty()) {
        app.status = "Enter text to replace first";
        return;
    }
    push_history(app, "Find and Replace");
    // Copies: the search settings must not change while objects are rewritten.
    const std::string find = app.find_text;
    const std::string replacement = app.replace_text;
    const bool match_case = app.find_match_case;
    std::size_t total = 0;
    replace_on_every_page(app, [&](Obj& object) {
        // Counts occurrences, unlike the colour replacement. Searching "title" without case in an
        // object named "Title" that holds "title title" adds 1 and then 2.
        total += replace_all_in_text(object.name, find, replacement, match_case);
        if (Text* text = std::get_if<Text>(&object.kind)) {
            total += replace_all_in_text(text->text, find, replacement, match_case);
        }
    });
    app.status = fmt::format("Replaced {} text/name occurrence(s) of '{}' across {} page(s)", total, find,
                             app.doc.pages.size());
}

}  // namespace

std::string_view find_scope_label(std::size_t scope) { return kScopeLabels[clamped_scope(scope)]; }

std::string color_hex(Rgba color) { return fmt::format("#{:02X}{:02X}{:02X}", color.r, color.g, color.b); }

std::string unicode_lower(std::string_view text) { return lower_with_edits(text).text; }

// The result owns copies of the settings, so it does not follow later changes to the application;
// prepare again after one.
PreparedSearch prepare_search(const EditorApp& app) {
    PreparedSearch search;
    search.scope = clamped_scope(app.find_scope);
    search.find = app.find_text;
    search.match_case = app.find_match_case;
    if (!search.match_case) search.lowered_find = unicode_lower(search.find);
    search.search_color = app.search_color;
    return search;
}

// Expects a scope already clamped by `prepare_search`, as the default branch takes every other
// value for "any colour".
bool object_matches_search(const PreparedSearch& search, const Obj& object) {
    switch (search.scope) {
        case kFindScopeText: {
            // An empty string is found in every text, so without this line every object would
            // match.
            if (search.find.empty()) return false;
            if (contains_text(object.name, search)) return true;
            const Text* text = std::get_if<Text>(&object.kind);
            return text && contains_text(text->text, search);
        }
        case kFindScopeFill:
            return fill_colors_match(object, search.search_color);
        case kFindScopeStroke:
            return stroke_color_matches(object, search.search_color);
        default:
            return fill_colors_match(object, search.search_color) || stroke_color_matches(object, search.search_color) ||
                   effect_colors_match(object, search.search_color);
    }
}

// Prepares the search anew at each call, copying and perhaps lowering the text. Loops over many
// objects should prepare once and use the other overload.
bool object_matches_search(const EditorApp& app, const Obj& object) {
    return object_matches_search(prepare_search(app), object);
}

void replace_all_matches(EditorApp& app) {
    const std::size_t scope = clamped_scope(app.find_scope);
    if (scope == kFindScopeText) replace_all_text(app);
    else replace_all_colors(app, scope);
}

// Works in two passes, first collecting the ranges and then building the new text, so inserted
// text cannot be matched. Returns the number of replacements; at 0 the text is untouched.
std::size_t replace_all_in_text(std::string& text, std::string_view find, std::string_view replacement,
                                bool match_case) {
    // An empty `find` would match at the same place forever, because the search advances by its
    // length.
    if (find.empty()) return 0;
    // The stretches of `text` to replace, as byte ranges of the input.
    std::vector<std::pair<std::size_t, std::size_t>> matches;
    if (match_case) {
        // Continuing after the whole match keeps the ranges apart: "aa" in "aaa" is found once, at
        // 0 to 2.
        for (std::size_t at = text.find(find); at != std::string::npos; at = text.find(find, at + find.size())) {
            matches.emplace_back(at, at + find.size());
        }
    } else {
        const LoweredText lowered = lower_with_edits(text);
        const std::string lowered_find = unicode_lower(find);
        if (lowered_find.empty()) return 0;
        std::size_t at = lowered.text.find(lowered_find);
        while (at != std::string::npos) {
            // Both ends are mapped back because lengths can differ. In "İx" the x is at 3 in the
            // lowered text but at 2 in the source, so the range is 2 to 3. Searching "i" in "İ"
            // matches at 0, but its end at 1 lies inside the changed character and gives nothing.
            auto start = lowered.source_offset(at);
            auto end = lowered.source_offset(at + lowered_find.size());
            // A match that begins or ends inside a character whose lower case
            // is longer than one letter would split it: it does not count.
            if (start && end) {
                matches.emplace_back(*start, *end);
                at = lowered.text.find(lowered_find, at + lowered_find.size());
            } else {
                // Moves on by one byte, not by the match length, so that a valid match overlapping
                // the rejected one is still found.
                at = lowered.text.find(lowered_find, at + 1);
            }
        }
    }
    if (matches.empty()) return 0;

    std::string rebuilt;
    // An upper bound, as the bytes removed are not subtracted; the loop below does not have to
    // reallocate.
    rebuilt.reserve(text.size() + matches.size() * replacement.size());
    std::size_t copied = 0;
    // Relies on ranges that ascend and do not overlap, otherwise `start - copied` would wrap
    // around. For "cat sat" with "at" replaced by "o" the ranges are 1 to 3 and 5 to 7, which
    // gives "c", "o", " s", "o": "co so".
    for (auto [start, end] : matches) {
        rebuilt.append(text, copied, start - copied);
        rebuilt.append(replacement);
        copied = end;
    }
    rebuilt.append(text, copied, std::string::npos);
    text = std::move(rebuilt);
    return matches.size();
}

}  // namespace tavorline
