/*
 * Supplies the style presets of each library: number 0 is the document's own list, 1 to 5 are
 * built in. Small helpers turn hex colours and a few numbers into colours and live effects, preset
 * joins them into one entry, and one function per library returns its list. The built-in lists are
 * created anew on each call and returned by value, so callers own what they get and nothing is
 * shared between calls.
 */
#include "app/panels/style_library.h"

#include <cstdint>

#include "app/editor_app.h"

namespace tavorline {

namespace {

// An opaque colour from its #RRGGBB value.
constexpr Rgba hex(std::uint32_t rgb) {
    // Each cast keeps the lowest eight bits, so no masking is needed: 0x383A40 splits into 0x38,
    // 0x3A and 0x40. Anything above 24 bits is dropped.
    return opaque(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                  static_cast<std::uint8_t>(rgb));
}

// #RRGGBB at alpha a, held premultiplied.
constexpr Rgba hex(std::uint32_t rgb, std::uint8_t a) {
    // Callers pass the plain colour and must not multiply it beforehand. The stored channels are
    // smaller than those written: 0xEC (236) at alpha 210 is held as about 194.
    return premultiplied(static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                         static_cast<std::uint8_t>(rgb), a);
}

// Once premultiplied, white carries its alpha in every channel, so white(60) holds 60 in all four.
// Black keeps its colour channels at 0 and differs in alpha alone.
constexpr Rgba white(std::uint8_t a) { return hex(0xFFFFFF, a); }
constexpr Rgba black(std::uint8_t a) { return hex(0x000000, a); }

// The highlight and shadow arguments are alphas, not colours: bevel(1.5f, 130, 180) has white at
// 130 for the highlight and black at 180 for the shadow.
LiveEffect bevel(float width, std::uint8_t highlight, std::uint8_t shadow) {
    return Bevel{width, white(highlight), black(shadow), true};
}
// Presets vary the distance, blur and strength; the other fields are the same for every shadow
// made here. In drop(3, 4, 120) the distance is 3, the blur 4 and the black's alpha 120.
LiveEffect drop(float distance, float blur, std::uint8_t alpha) {
    return DropShadow{distance, 90.0f, blur, black(alpha), true};
}
// Both glow helpers build the same type and differ only in its third field. The colour should come
// from the two-argument hex, or from white or black, to be translucent.
LiveEffect glow(float radius, Rgba color) { return Glow{radius, color, false, true}; }
LiveEffect inner_glow(float radius, Rgba color) { return Glow{radius, color, true, true}; }

// The width belongs to the stroke and follows its colour. Passing std::nullopt as the gradient end
// gives a preset without one. The effects are taken by value and moved, keeping the order in which
// they are listed.
StylePreset preset(const char* name, Rgba fill, std::optional<Rgba> gradient_end, Rgba stroke, float width,
                   std::vector<LiveEffect> effects) {
    return StylePreset{name, fill, gradient_end, stroke, width, std::move(effects)};
}

// The gradient end is not always the darker colour: Deep Chrome Well and Inverted Chrome run from
// dark to light. Code that uses these presets cannot rely on the fill being the lighter end.
std::vector<StylePreset> dark_chrome() {
    return {
        preset("Obsidian Gloss", hex(0x383A40), hex(0x0E0F12), hex(0x141418), 1.5f, {bevel(1.5f, 130, 180)}),
        preset("Graphite Satin", hex(0x52565E), hex(0x1E2024), hex(0x18181C), 1.0f, {drop(3, 4, 120)}),
        preset("Silver-Top Chrome", hex(0xB9BEC6), hex(0x121418), hex(0x282A2E), 1.5f, {bevel(2.0f, 190, 170)}),
        preset("Matte Carbon", hex(0x282A2E), hex(0x141619), hex(0x0A0A0C), 1.5f, {drop(4, 6, 160)}),
        preset("Smoked Steel", hex(0x44484E), hex(0x0C0D10), hex(0x5F646C), 1.0f, {bevel(1.0f, 120, 160)}),
        preset("Banded Dark Chrome", hex(0x828790), hex(0x0C0E12), hex(0x16181C), 1.5f, {bevel(2.0f, 200, 180)}),
        preset("Brushed Pewter", hex(0xC6CAD2), hex(0x404248), hex(0x24262A), 1.0f, {drop(3, 5, 130)}),
        preset("Midnight Bevel", hex(0x202228), hex(0x0A0B0E), hex(0x4C5058), 1.5f, {bevel(2.5f, 150, 200)}),
        preset("Specular Slate", hex(0xD2D6DC), hex(0x1A1C20), hex(0x121418), 1.0f, {drop(4, 6, 140)}),
        preset("Jet Black Piano", hex(0x1C1C20), hex(0x060608), hex(0x44464C), 1.5f, {bevel(1.5f, 170, 210)}),
        preset("Anodized Charcoal", hex(0x3C3E44), hex(0x121316), hex(0x0C0C0E), 2.0f, {inner_glow(3, white(60))}),
        preset("Gunmetal Ridge", hex(0x62666E), hex(0x181A1E), hex(0x969CA6), 1.0f, {bevel(2.0f, 160, 180)}),
        preset("Deep Chrome Well", hex(0x101216), hex(0x363A40), hex(0x0A0A0C), 1.5f, {inner_glow(4, black(180))}),
        preset("Stealth Frame", hex(0x484B52), hex(0x101114), hex(0xB4BAC4), 1.5f, {drop(4, 5, 150)}),
        preset("Inverted Chrome", hex(0x16181C), hex(0xACB2BC), hex(0x1C1E22), 1.0f, {bevel(1.5f, 150, 170)}),
        preset("Titanium Plate", hex(0x8C919A), hex(0x26282E), hex(0x14161A), 1.5f, {drop(4, 6, 130)}),
        preset("Carbon Diagonal", hex(0x303238), hex(0x121418), hex(0x545860), 1.5f, {bevel(1.5f, 140, 180)}),
        preset("Dark Alloy Tab", hex(0x2C2E34), hex(0x0C0D10), hex(0x60646E), 1.0f, {drop(3, 4, 150)}),
        preset("Onyx Bevel", hex(0x14161A), hex(0x08080A), hex(0x383A40), 2.0f, {bevel(2.0f, 120, 200)}),
        preset("Chrome Horizon", hex(0xA5AAB2), hex(0x0E0F12), hex(0x202226), 1.5f, {bevel(2.0f, 180, 180)}),
    };
}

std::vector<StylePreset> chrome_and_metal() {
    return {
        preset("Brushed Silver", hex(0xE6EAF0), hex(0x8E949E), hex(0x5F646E), 1.5f, {bevel(2.0f, 210, 130)}),
        preset("Polished Aluminum", hex(0xF5F7FA), hex(0xAAB0BA), hex(0x6E747E), 1.0f, {drop(4, 6, 90)}),
        preset("Warm Gold", hex(0xF6D066), hex(0xB07C1C), hex(0x78520E), 1.5f, {bevel(2.0f, 200, 140)}),
        preset("Burnished Copper", hex(0xE28C58), hex(0x8A4422), hex(0x5C2A12), 1.5f, {bevel(2.0f, 180, 150)}),
        preset("Steel Blue", hex(0x92ACC6), hex(0x425A76), hex(0x2A3C52), 1.5f, {drop(3, 5, 110)}),
        preset("Titanium Gray", hex(0xB2B6BC), hex(0x5E626A), hex(0x3C4046), 1.5f, {bevel(1.5f, 170, 140)}),
    };
}

// Two entries stand out from the other lists. The amber gel is the only built-in preset with two
// effects, a bevel followed by a shadow, and Frosted Smoke is the only one whose fill and gradient
// end are translucent, at alphas 210 and 200.
std::vector<StylePreset> glass_and_gel() {
    return {
        preset("Tavorline Amber Gel", hex(0xFCC258), hex(0xDA7E18), hex(0xA65C0E), 1.5f,
               {bevel(2.5f, 220, 120), drop(4, 6, 110)}),
        preset("Aqua Cyan Gel", hex(0x6EE0FC), hex(0x1894D4), hex(0x106CA2), 1.5f, {bevel(2.5f, 220, 110)}),
        preset("Emerald Glass", hex(0x62E296), hex(0x1A9252), hex(0x106638), 1.5f, {bevel(2.5f, 210, 120)}),
        preset("Ruby Crystal", hex(0xF86C78), hex(0xB21C2E), hex(0x7A101C), 1.5f, {bevel(2.5f, 210, 130)}),
        preset("Sapphire Pill", hex(0x689EF8), hex(0x2452BC), hex(0x18388A), 1.5f, {bevel(2.5f, 210, 130)}),
        preset("Frosted Smoke", hex(0xECF0F8, 210), hex(0xB9C4D4, 200), hex(0xFFFFFF), 1.5f, {drop(4, 8, 80)}),
    };
}

std::vector<StylePreset> plastic_and_web_ui() {
    return {
        preset("RV8 Primary Blue", hex(0x4EA8F0), hex(0x2676C4), hex(0x1A5694), 1.5f, {bevel(1.5f, 180, 110)}),
        preset("Action Orange", hex(0xF49836), hex(0xCE6212), hex(0x9A460C), 1.5f, {drop(3, 5, 100)}),
        preset("Success Mint", hex(0x4CC67C), hex(0x2A9456), hex(0x1C6E3E), 1.0f, {drop(3, 4, 90)}),
        preset("Danger Coral", hex(0xEE5656), hex(0xBA2C30), hex(0x8A1C20), 1.0f, {drop(3, 4, 100)}),
        preset("Clean Pill Light", hex(0xFCFCFE), hex(0xE2E6EC), hex(0xB4BAC4), 1.0f, {drop(2, 4, 60)}),
        preset("Dark UI Button", hex(0x484C54), hex(0x2E3036), hex(0x1A1C20), 1.0f, {bevel(1.0f, 120, 150)}),
    };
}

// None of these has a gradient end. The three neon presets repeat their stroke colour in the glow
// at alpha 180, as with 0x00DCFF, so recolouring one means changing both values.
std::vector<StylePreset> shadow_and_glow() {
    return {
        preset("Soft Card Shadow", hex(0xFFFFFF), std::nullopt, hex(0xD2D7DE), 1.0f, {drop(6, 8, 90)}),
        preset("Deep Elevation", hex(0xF8FAFC), std::nullopt, hex(0xC8CED6), 1.0f, {drop(10, 14, 130)}),
        preset("Neon Cyan Glow", hex(0x1C202C), std::nullopt, hex(0x00DCFF), 2.0f, {glow(8, hex(0x00DCFF, 180))}),
        preset("Amber Halo", hex(0x261E18), std::nullopt, hex(0xF5A623), 2.0f, {glow(8, hex(0xF5A623, 180))}),
        preset("Magenta Pulse", hex(0x24182A), std::nullopt, hex(0xEC4899), 2.0f, {glow(8, hex(0xEC4899, 180))}),
        preset("Inset Recessed", hex(0x2C3038), std::nullopt, hex(0x16181C), 1.5f, {inner_glow(5, black(170))}),
    };
}

}  // namespace

// Library numbers follow the cases here, so reordering them changes what a given number shows.
// Number 0 is not built in and gives an empty list, as does 6 or above.
std::vector<StylePreset> built_in_style_presets(std::size_t library) {
    switch (library) {
        case 1: return dark_chrome();
        case 2: return chrome_and_metal();
        case 3: return glass_and_gel();
        case 4: return plastic_and_web_ui();
        case 5: return shadow_and_glow();
        default: return {};
    }
}

std::vector<StylePreset> style_library_presets(const EditorApp& app, std::size_t library) {
    // Returns a copy: changing the result does not change the document's styles.
    if (library == 0) return app.doc.styles;
    return built_in_style_presets(library);
}

}  // namespace tavorline
