#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// How much of a name from a file a message quotes.
inline constexpr std::size_t kQuotedLength = 40;
/// How much of a path or of a whole message a message keeps.
inline constexpr std::size_t kMessageLength = 1000;

/// Text from a file made fit for a one-line message: printable ASCII stays as it is, every other
/// byte becomes \xNN, and text longer than `max` bytes is cut with "...". A damaged or hostile
/// file then still gives one readable line, with no control sequence reaching the terminal.
/// Text that is already escaped comes back unchanged.
[[nodiscard]] inline std::string escaped(std::string_view text, std::size_t max = kQuotedLength) {
  static constexpr std::string_view kHex = "0123456789ABCDEF";
  const std::size_t n = std::min(text.size(), max);
  std::string out;
  out.reserve(n + 3);
  for (std::size_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    }
  }
  if (text.size() > max) out += "...";
  return out;
}

/// The same between single quotes: 'name'.
[[nodiscard]] inline std::string quote(std::string_view text, std::size_t max = kQuotedLength) {
  return "'" + escaped(text, max) + "'";
}

}  // namespace engine
