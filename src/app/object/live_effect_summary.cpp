#include "app/object/live_effect_summary.h"

#include <fmt/format.h>

namespace tavorline {

namespace {

std::string whole(float value) { return fmt::format("{:.0f}", value); }

// Always signed; a value that rounds to zero reads "+0", never "-0".
std::string signed_whole(float value) {
    std::string text = whole(value);
    if (text == "-0") return "+0";
    return text.starts_with('-') ? text : "+" + text;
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
        std::string operator()(const GaussianBlur& e) const { return fmt::format("radius {:.1f}", e.radius); }
        std::string operator()(const ColorAdjust& e) const {
            return fmt::format("B {} · C {} · S {}", signed_whole(e.brightness), signed_whole(e.contrast),
                               signed_whole(e.saturation));
        }
    };
    return std::visit(Summary{}, effect);
}

}  // namespace tavorline
