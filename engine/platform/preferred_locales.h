#pragma once

#include <string>
#include <vector>

namespace engine {

/// The system's preferred locales, most wanted first, as "de_AT" or "fr" (language, and the
/// country when the system names one); empty when it says none.
[[nodiscard]] std::vector<std::string> preferredLocales();

}  // namespace engine
