/*
 * Turns the settings of one live effect into a short line of text. `std::visit` picks the overload
 * for the effect held, so a type added to the variant does not compile until it has one here.
 * Numbers pass through two helpers that decide rounding and sign.
 */
#include "app/object/live_effect_summary.h"

#include <cmath>
#include <fmt/format.h>

namespace tavorline {

namespace {

// Rounds rather than cuts: 4.6 reads "5".
std::string whole(float value) { return fmt::format("{:.0f}", value); }

// Always signed: "+" for zero and positive values, "-" for negative ones,
// also when they round to zero (-0.4 reads "-0").
std::string signed_whole(float value) {
    // The minus sign comes from the formatting. -0.0 fails this test, and without `fabs` below it
    // would read "+-0".
    if (value < 0.0f) return whole(value);
    return "+" + whole(std::fabs(value));  // -0.0 is zero: "+0"
}

}  // namespace

std::string live_effect_summary(const LiveEffect& effect) {
    struct Summary {
        std::string operator()(const DropShadow& e) const {
            return fmt::format("{}px · {}° · blur {}", whole(e.distance), whole(e.angle_deg), whole(e.blur));
        }
        std::string operator()(const InnerShadow& e) const {
            return fmt::format("{}px · blur {}", whole(e.distance), whole(e.blur));
        }
        std::string operator()(const Glow& e) const {
            return fmt::format("{} · radius {}", e.inner ? "Inner" : "Outer", whole(e.radius));
        }
        std::string operator()(const Bevel& e) const { return fmt::format("width {}", whole(e.width)); }
        // Keeps one decimal, so radii of 2.5 and 3 stay distinguishable.
        std::string operator()(const GaussianBlur& e) const { return fmt::format("radius {:.1f}", e.radius); }
        std::string operator()(const ColorAdjust& e) const {
            return fmt::format("B {} · C {} · S {}", signed_whole(e.brightness), signed_whole(e.contrast),
                               signed_whole(e.saturation));
        }
    };
    return std::visit(Summary{}, effect);
}

}  // namespace tavorline
