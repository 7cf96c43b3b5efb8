/*
 * Supplies components, an asset type and an enum for tests that build objects from data.
 * registerTestComponents ties text names to the members of Gadget, and the EnumNames
 * specialization at the end does the same for the enumerators of Flavour.
 */
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/registry.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine::test {

// The enumerators take the values 0, 1 and 2, which names() below repeats by hand, so reordering
// or inserting one means changing both.
enum class Flavour { Lemon, Cherry, Mint };

/// An asset type for the test: a tune by name.
struct Tune {
  std::string name;
};

/// Something a reference can point at.
class Target final : public Component {};

/// One field of every kind the files can give.
class Gadget final : public Behaviour {
 public:
  void update() override { ++updates; }

  // Most plain fields start at a value other than zero or empty, so a test can tell a field left
  // alone from one that was cleared.
  int count = 3;
  float speed = 1.5f;
  bool armed = false;
  std::string label = "none";
  Vec3 offset{1, 2, 3};
  Flavour flavour = Flavour::Lemon;
  ObjectRef target;
  Ref<Target> aim;
  TemplateRef spawn;
  std::vector<int> steps{7};
  std::vector<ObjectRef> links;
  std::shared_ptr<const Tune> tune;

  // Counts update() calls. It is not registered below, so data cannot set it by name.
  int updates = 0;
};

inline void registerTestComponents(ComponentRegistry& r) {
  r.add<Target>("Target");
  r.add<Gadget>("Gadget")
      .field("count", &Gadget::count)
      .field("speed", &Gadget::speed)
      .field("armed", &Gadget::armed)
      .field("label", &Gadget::label)
      .field("offset", &Gadget::offset)
      .field("flavour", &Gadget::flavour)
      .field("target", &Gadget::target)
      .field("aim", &Gadget::aim)
      .field("spawn", &Gadget::spawn)
      .field("steps", &Gadget::steps)
      .field("links", &Gadget::links)
      .field("tune", &Gadget::tune);
}

}  // namespace engine::test

template <>
struct engine::EnumNames<engine::test::Flavour> {
  static std::vector<std::pair<std::string, int>> names() {
    return {{"Lemon", 0}, {"Cherry", 1}, {"Mint", 2}};
  }
};
