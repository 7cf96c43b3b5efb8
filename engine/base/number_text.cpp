/*
 * Converts decimal text to float or double and floats back to short text, giving the same answers
 * under any C locale. The `__cpp_lib_to_chars` macro picks what the public functions use:
 * std::from_chars and std::to_chars, or the strtod and snprintf versions in `detail`, which are
 * compiled either way. Since strtod accepts more than from_chars, that path checks the grammar
 * first and converts after. The printf writer tests each candidate by reading it back through the
 * same strtod reader.
 */
#include "engine/base/number_text.h"

#include <locale.h>
#include <stdlib.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace engine {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// `lower` must already be lower case, since only `text` is folded; the folding is plain ASCII, so
// no locale affects it.
bool sameLetters(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c =
        text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != lower[i]) return false;
  }
  return true;
}

// The text std::from_chars would read to its end, in its general format.
bool wellFormed(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  if (sameLetters(text, "inf") || sameLetters(text, "infinity") || sameLetters(text, "nan"))
    return true;
  if (text.size() > 5 && sameLetters(text.substr(0, 4), "nan(") && text.back() == ')') {
    for (const char c : text.substr(4, text.size() - 5))
      if (!isDigit(c) && !(c >= 'a' && c <= 'z') && !(c >= 'A' && c <= 'Z') && c != '_')
        return false;
    return true;
  }
  std::size_t i = 0, digits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  }
  // One digit on either side of the point is enough: "5." and ".5" pass, while "", "-" and "."
  // stop here.
  if (digits == 0) return false;
  if (i == text.size()) return true;
  if (text[i] != 'e' && text[i] != 'E') return false;
  ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t exponentStart = i;
  while (i < text.size() && isDigit(text[i])) ++i;
  // An exponent mark needs at least one digit after it, so "1e" and "1e+" are refused, as is
  // anything trailing.
  return i > exponentStart && i == text.size();
}

// Created on the first call and kept for the rest of the run, so the strtod calls expect '.'
// whatever locale the program has set.
locale_t classicLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}

template <class T>
std::optional<T> readByStrtod(std::string_view text) {
  // Must come first: strtod itself would also take leading spaces, a '+' and hex.
  if (!wellFormed(text)) return std::nullopt;
  // strtod needs a terminating zero, which a string_view does not promise.
  const std::string copy(text);
  char* end = nullptr;
  // strtod sets errno on a range error but never clears it, so an old ERANGE would look like a new
  // one.
  errno = 0;
  T value{};
  if constexpr (std::is_same_v<T, float>)
    value = strtof_l(copy.c_str(), &end, classicLocale());
  else
    value = strtod_l(copy.c_str(), &end, classicLocale());
  // Out of range is an overflow or a number that underflows to zero; a subnormal one is read.
  if (end != copy.c_str() + copy.size() || (errno == ERANGE && (std::isinf(value) || value == 0)))
    return std::nullopt;
  return value;
}

#if defined(__cpp_lib_to_chars)
template <class T>
std::optional<T> readByCharconv(std::string_view text) {
  T value{};
  const char* last = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), last, value);
  // Stopping early counts as failure: "1.5x" converts 1.5 but leaves `ptr` at the 'x'.
  if (ec != std::errc() || ptr != last) return std::nullopt;
  return value;
}
#endif

}  // namespace

namespace detail {

std::optional<float> readFloatByStrtod(std::string_view text) { return readByStrtod<float>(text); }

std::optional<double> readDoubleByStrtod(std::string_view text) {
  return readByStrtod<double>(text);
}

std::string shortestTextByPrintf(float value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // signbit also catches -0.0, which is not less than zero and comes out as "-0".
  const std::string sign = std::signbit(value) ? "-" : "";
  if (value == 0.0f) return sign + "0";
  // The fewest significant digits that read back as the same float.
  std::string digits;
  int exponent = 0;
  // Nine significant digits identify any float, so the loop ends with a match at the latest there.
  // 0.25 fails with one digit and stops at two, "25" with exponent -1.
  for (int precision = 1; precision <= 9; ++precision) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(std::fabs(value)));
    // "d.ddde+XX", whatever character the locale puts for the point.
    digits.assign(1, buf[0]);
    const char* p = buf + 1;
    while (*p && *p != 'e')
      if (isDigit(*p++)) digits.push_back(p[-1]);
    exponent = std::atoi(p + 1);
    // Rebuilt without a point, so the digits count as a whole number and the exponent drops by
    // their count less one: "25" with -1 becomes "25e-2".
    const std::string back =
        digits + "e" + std::to_string(exponent - static_cast<int>(digits.size()) + 1);
    if (const auto read = readByStrtod<float>(back); read && *read == std::fabs(value)) break;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int count = static_cast<int>(digits.size());

  std::string scientific = digits.substr(0, 1);
  if (count > 1) scientific += "." + digits.substr(1);
  const int magnitude = std::abs(exponent);
  scientific += exponent < 0 ? "e-" : "e+";
  if (magnitude < 10) scientific += "0";
  scientific += std::to_string(magnitude);

  std::string fixed;
  if (exponent >= count - 1) {
    // A whole number is written with all its digits, as exact as the float holds it.
    char buf[64];
    // Padding the short digits with zeros would be inexact: 134217728 has the digits "13421773",
    // which would give 134217730.
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(std::fabs(value)));
    fixed = buf;
  } else if (exponent >= 0)
    fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
            digits.substr(static_cast<std::size_t>(exponent + 1));
  else
    fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  // A tie goes to fixed: 10000 stays "10000" against "1e+04", but 100000 becomes "1e+05".
  return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

}  // namespace detail

#if defined(__cpp_lib_to_chars)

std::optional<float> readFloat(std::string_view text) { return readByCharconv<float>(text); }
std::optional<double> readDouble(std::string_view text) { return readByCharconv<double>(text); }

std::string shortestText(float value) {
  char buf[32];
  const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, ptr) : std::string("0");
}

#else

std::optional<float> readFloat(std::string_view text) { return detail::readFloatByStrtod(text); }
std::optional<double> readDouble(std::string_view text) { return detail::readDoubleByStrtod(text); }
std::string shortestText(float value) { return detail::shortestTextByPrintf(value); }

#endif

}  // namespace engine
