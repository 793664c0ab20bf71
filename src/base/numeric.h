#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <type_traits>

namespace tavorline {

// Float to integer that saturates at the target's limits and maps NaN to 0,
// so that a value from a file or a drag can never wrap or trap.
template <class Int, class Float>
constexpr Int saturate_cast(Float value) {
    static_assert(std::is_integral_v<Int> && std::is_floating_point_v<Float>);
    if (std::isnan(value)) return 0;
    constexpr Int lo = std::numeric_limits<Int>::min();
    constexpr Int hi = std::numeric_limits<Int>::max();
    if (value <= static_cast<Float>(lo)) return lo;
    // The float nearest to `hi` may round above it; compare with >= so that
    // the conversion below is always in range.
    if (value >= static_cast<Float>(hi)) return hi;
    return static_cast<Int>(value);
}

// a × b, or nothing when the product does not fit.
inline std::optional<std::size_t> checked_mul(std::size_t a, std::size_t b) {
    std::size_t product = 0;
    if (__builtin_mul_overflow(a, b, &product)) return std::nullopt;
    return product;
}

// Byte count of a width × height RGBA image, or nothing when it overflows.
inline std::optional<std::size_t> rgba_byte_count(std::size_t width, std::size_t height) {
    auto pixels = checked_mul(width, height);
    if (!pixels) return std::nullopt;
    return checked_mul(*pixels, 4);
}

template <class T>
constexpr T clamp_value(T value, T lo, T hi) {
    // min(hi, max(lo, v)): with a NaN value this gives lo, never NaN.
    T raised = value > lo ? value : lo;
    return raised < hi ? raised : hi;
}

}  // namespace tavorline
