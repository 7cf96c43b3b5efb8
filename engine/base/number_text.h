#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// Decimal numbers to and from text, the same whatever the C locale says and whether or not
/// the standard library has the floating-point std::from_chars / std::to_chars (where it has
/// them, they do the work).

/// Reads the whole of `text` as std::from_chars reads a number: an optional '-', digits with an
/// optional point and exponent, or inf / infinity / nan; no spaces, no '+', no hex. Empty for
/// anything else, and for a value out of the type's range.
[[nodiscard]] std::optional<float> readFloat(std::string_view text);
[[nodiscard]] std::optional<double> readDouble(std::string_view text);

/// The shortest text that reads back as the same float, in the shorter of fixed and
/// scientific notation ("0.25", "1e+10", "-3.5").
[[nodiscard]] std::string shortestText(float value);

namespace detail {
// The versions built on strtod_l and snprintf, for libraries without the floating-point
// charconv; always built, so the native tests hold them to the same answers.
[[nodiscard]] std::optional<float> readFloatByStrtod(std::string_view text);
[[nodiscard]] std::optional<double> readDoubleByStrtod(std::string_view text);
[[nodiscard]] std::string shortestTextByPrintf(float value);
}  // namespace detail

}  // namespace engine
