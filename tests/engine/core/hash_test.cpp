#include "engine/base/hash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace {

using engine::fnv1a;

// The published 64-bit FNV-1a vectors: the picture cache names its files by these hashes, so a
// different result would orphan every stored picture.
TEST(Fnv1a, MatchesTheKnownVectors) {
  struct Vector {
    std::string_view text;
    std::uint64_t hash;
  };
  for (const Vector& v : {Vector{"", 0xcbf29ce484222325ull}, Vector{"a", 0xaf63dc4c8601ec8cull},
                          Vector{"foobar", 0x85944171f73967e8ull},
                          // a byte above 127 counts as itself, not as a negative char
                          Vector{std::string_view("\xff\x00", 2), 0x0a99a607b6f60beaull}})
    EXPECT_EQ(fnv1a(v.text), v.hash) << v.text;
}

TEST(Fnv1a, CarriesOnFromAnEarlierHash) { EXPECT_EQ(fnv1a("bar", fnv1a("foo")), fnv1a("foobar")); }

}  // namespace
