#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

/// Where a 64-bit FNV-1a hash starts.
inline constexpr std::uint64_t kFnv1aStart = 14695981039346656037ull;

/// The 64-bit FNV-1a hash of `bytes`, carried on from `h`: hashing "ab" from the hash of "cd" is
/// hashing "cdab". Cheap, and the same on every compiler, machine and run, unlike std::hash, so
/// it may name files that outlive the run.
[[nodiscard]] constexpr std::uint64_t fnv1a(std::string_view bytes, std::uint64_t h = kFnv1aStart) {
  for (const char ch : bytes) h = (h ^ static_cast<unsigned char>(ch)) * 1099511628211ull;
  return h;
}

static_assert(fnv1a("") == 0xcbf29ce484222325ull && fnv1a("a") == 0xaf63dc4c8601ec8cull);

}  // namespace engine
