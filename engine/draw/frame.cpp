/*
 * Gathers one output's draw lists into back-to-front order and hashes them, so that an unchanged
 * picture can be recognised. Frame::begin() must come first: it empties parts_, which own() and
 * add() then fill with pointers to lists, and signature() walks those lists in that order.
 * DrawList::add() and clear() pass string buffers to each other through spare_. Both hashes run on
 * Signature, but signature() rounds world drawing to what shows while commandHash() takes one
 * command's exact values.
 */
#include "engine/draw/frame.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/base/hash.h"

namespace engine {
namespace {

/// Feeds values into one FNV-1a hash.
class Signature {
 public:
  // Continues from the hash so far, so the order of the calls counts as much as the values.
  void bytes(const void* data, std::size_t size) {
    hash_ = fnv1a(std::string_view(static_cast<const char*>(data), size), hash_);
  }
  void add(int v) { bytes(&v, sizeof v); }
  void add(float v) {
    if (v == 0) v = 0;  // -0 draws as 0
    bytes(&v, sizeof v);
  }
  void add(bool v) { add(v ? 1 : 0); }
  void add(const void* pointer) { bytes(&pointer, sizeof pointer); }
  /// The length first, so that "ab" + "c" and "a" + "bc" differ.
  void add(std::string_view text) {
    add(static_cast<int>(text.size()));
    bytes(text.data(), text.size());
  }
  void add(ColorBytes c) { add(c.r | c.g << 8 | c.b << 16 | c.a << 24); }
  void add(const Color& c) { add(c.r), add(c.g), add(c.b), add(c.a); }
  void add(const Rect& r) { add(r.x), add(r.y), add(r.width), add(r.height); }
  /// Output pixels, to a quarter of one: what moves less than that between frames (a paused
  /// level creeping on in slow motion) draws the same.
  void quarter(float v) { add(static_cast<int>(std::lround(v * 4))); }
  void quarter(Vec2 p) { quarter(p.x), quarter(p.y); }

  [[nodiscard]] std::uint64_t value() const { return hash_; }

 private:
  std::uint64_t hash_ = kFnv1aStart;
};

// Hashes the fields that this kind of command draws from, with the kind first so that equal fields
// of two kinds still differ.
void addCommand(Signature& sig, const DrawList& list, const DrawCommand& c, bool wholePixels) {
  sig.add(static_cast<int>(c.kind));
  switch (c.kind) {
    case DrawCommand::Kind::Texture:
    case DrawCommand::Kind::Text:
    case DrawCommand::Kind::FillRect:
      // These rectangles and colours go in unrounded, unlike the world kinds below.
      sig.add(c.rect), sig.add(c.color);
      // A texture counts by its address, not its pixels, so the hash means something only within
      // one run.
      sig.add(static_cast<const void*>(c.texture.get()));
      sig.add(std::string_view(c.text)), sig.add(std::string_view(c.font));
      sig.add(c.fontPixels), sig.add(static_cast<int>(c.alignment)), sig.add(c.wordWrap);
      sig.add(c.shrinkToFit), sig.add(std::string_view(c.fitGroup)), sig.add(c.minFontPixels);
      return;
    case DrawCommand::Kind::Shade:
      sig.add(colorBytes(c.color));
      return;
    case DrawCommand::Kind::Picture:
      sig.add(static_cast<const void*>(c.texture.get())), sig.add(colorBytes(c.color));
      sig.add(static_cast<int>(c.flip));
      if (wholePixels) {
        // Copied to whole pixels, the corner and the size cut down: a picture that moved less
        // than that is drawn on the same pixels.
        sig.add(static_cast<int>(c.centre.x - c.size.x / 2));
        sig.add(static_cast<int>(c.centre.y - c.size.y / 2));
        sig.add(static_cast<int>(c.size.x)), sig.add(static_cast<int>(c.size.y));
        sig.add(c.degrees);  // in the renderer's steps already
        return;
      }
      sig.quarter(c.centre), sig.quarter(c.size);
      // Steps of a twentieth of a degree: 10.01 and 10.02 degrees both give 200.
      sig.add(static_cast<int>(std::lround(c.degrees * 20)));
      return;
    case DrawCommand::Kind::Label:
      sig.add(std::string_view(c.text)), sig.add(std::string_view(c.font));
      sig.add(colorBytes(c.color)), sig.add(static_cast<int>(c.flip));
      // The stretched size is hashed as a product: 20 pixels at a widthScale of 1.5 add 80 and 120
      // quarter pixels.
      sig.quarter(c.fontPixels), sig.quarter(c.fontPixels * c.widthScale), sig.quarter(c.centre);
      sig.add(static_cast<int>(std::lround(c.degrees * 20)));
      return;
    case DrawCommand::Kind::Geometry:
      sig.add(static_cast<int>(c.count)), sig.add(static_cast<int>(c.indexCount));
      for (std::uint32_t i = 0; i < c.count; ++i) {
        const DrawVertex& v = list.vertices[c.first + i];
        sig.quarter(v.position), sig.add(v.color);
      }
      for (std::uint32_t i = 0; i < c.indexCount; ++i) sig.add(list.indices[c.firstIndex + i]);
      return;
    case DrawCommand::Kind::Lines:
      sig.add(colorBytes(c.color)), sig.add(static_cast<int>(c.count));
      for (std::uint32_t i = 0; i < c.count; ++i) sig.quarter(list.points[c.first + i]);
      return;
  }
}

}  // namespace

DrawCommand& DrawList::add(DrawCommand::Kind kind) {
  DrawCommand& c = commands.emplace_back();
  c.kind = kind;
  // The top of spare_ holds the words last used at this place in the list. The swap takes over
  // their buffers, and clearing them below empties the text but keeps the capacity.
  if (!spare_.empty()) {
    Words& words = spare_.back();
    c.text.swap(words.text);
    c.font.swap(words.font);
    c.fitGroup.swap(words.fitGroup);
    spare_.pop_back();
    c.text.clear();
    c.font.clear();
    c.fitGroup.clear();
  }
  return c;
}

void DrawList::clear() {
  // Pushed from last to first, so the first command's words end on top for the next add(). After
  // three commands spare_ ends in third, second, first; words left from a longer list stay
  // beneath, still in order.
  for (auto c = commands.rbegin(); c != commands.rend(); ++c)
    spare_.push_back({std::move(c->text), std::move(c->font), std::move(c->fitGroup)});
  commands.clear();
  vertices.clear();
  indices.clear();
  points.clear();
}

// Takes all the plain fields whatever the kind. `first` and `firstIndex` stay out and the corners
// they point to go in instead, so the same shape stored elsewhere in a list hashes alike.
std::uint64_t commandHash(const DrawList& list, const DrawCommand& c) {
  Signature sig;
  sig.add(static_cast<int>(c.kind)), sig.add(c.rect), sig.add(c.color);
  sig.add(static_cast<const void*>(c.texture.get()));
  sig.add(std::string_view(c.text)), sig.add(std::string_view(c.font));
  sig.add(c.fontPixels), sig.add(static_cast<int>(c.alignment)), sig.add(c.wordWrap);
  sig.add(c.shrinkToFit), sig.add(std::string_view(c.fitGroup)), sig.add(c.minFontPixels);
  sig.add(c.centre.x), sig.add(c.centre.y), sig.add(c.size.x), sig.add(c.size.y);
  sig.add(c.degrees), sig.add(static_cast<int>(c.flip)), sig.add(c.widthScale);
  if (c.kind == DrawCommand::Kind::Geometry) {
    sig.bytes(list.vertices.data() + c.first, c.count * sizeof(DrawVertex));
    sig.bytes(list.indices.data() + c.firstIndex, c.indexCount * sizeof(int));
  } else if (c.kind == DrawCommand::Kind::Lines) {
    sig.bytes(list.points.data() + c.first, c.count * sizeof(Vec2));
  }
  return sig.value();
}

ColorBytes colorBytes(const Color& c) {
  const auto byte = [](float v) {
    // Clamped before narrowing, or 1.2 (306) would wrap to 50 instead of stopping at 255.
    return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255.0f), 0L, 255L));
  };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

void Frame::begin(int width, int height, float angleSteps) {
  width_ = width;
  height_ = height;
  angleSteps_ = angleSteps;
  background_ = {0, 0, 0, 1};
  parts_.clear();
  // The owned lists keep their old commands until own() first asks for them in this frame.
  ownedInUse_.fill(false);
}

DrawList& Frame::own(DrawLayer layer) {
  const auto i = static_cast<std::size_t>(layer);
  DrawList& list = owned_[i];
  if (!ownedInUse_[i]) {
    ownedInUse_[i] = true;
    list.clear();
    // Registered while still empty: the part holds a pointer, so what the caller adds later is
    // seen.
    add(layer, list);
  }
  return list;
}

void Frame::add(DrawLayer layer, const DrawList& list) {
  // The first part of a higher layer, hence after equals: adding Fade to World, Fade, Gui inserts
  // at index 2.
  const auto at = std::upper_bound(parts_.begin(), parts_.end(), layer,
                                   [](DrawLayer l, const Part& p) { return l < p.layer; });
  parts_.insert(at, Part{layer, &list});
}

std::uint64_t Frame::signature() const {
  Signature sig;
  sig.add(width_), sig.add(height_);
  // Alpha is fixed at 1, so a background differing only in alpha leaves the signature unchanged.
  sig.add(colorBytes({background_.r, background_.g, background_.b, 1}));
  const bool wholePixels = angleSteps_ > 0;
  for (const Part& part : parts_) {
    sig.add(static_cast<int>(part.layer)), sig.add(static_cast<int>(part.list->commands.size()));
    for (const DrawCommand& c : part.list->commands) addCommand(sig, *part.list, c, wholePixels);
  }
  return sig.value();
}

}  // namespace engine
