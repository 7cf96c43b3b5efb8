#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/draw/text_anchor.h"

namespace engine {

class Texture;

/// A colour as the screen takes it, a byte a channel: 0..1 to 0..255, rounded.
struct ColorBytes {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  friend bool operator==(const ColorBytes&, const ColorBytes&) = default;
};
[[nodiscard]] ColorBytes colorBytes(const Color& c);

/// A corner of a triangle of a Geometry command, in output pixels.
struct DrawVertex {
  Vec2 position;
  ColorBytes color;
};

/// One thing drawn, in output pixels (x right, y down), back to front within its list.
struct DrawCommand {
  enum class Kind {
    Texture,   ///< a picture stretched over `rect`, tinted by `color`
    Text,      ///< `text` in `font` at `fontPixels` in `rect`, aligned and wrapped as asked
    FillRect,  ///< `rect` in `color`, blended
    Shade,     ///< the whole output in `color`, blended (the camera's fade)
    Picture,   ///< a world picture: `size` around `centre`, turned by `degrees`, flipped by `flip`
    Label,     ///< a world text: `text` at `fontPixels` around `centre`, `widthScale` wider
    Geometry,  ///< triangles of the list's vertices `first`..`first + count`
    Lines,     ///< a polyline of `count` points from `first` in the list's points, in `color`
  };
  /// Picture and Label: mirrored across, upside down.
  enum Flip : std::uint8_t { kFlipNone = 0, kFlipAcross = 1, kFlipUpsideDown = 2 };

  Kind kind = Kind::Texture;
  Rect rect;                               ///< Texture, Text, FillRect
  std::shared_ptr<const Texture> texture;  ///< Texture, Picture
  std::string text;                        ///< Text, Label
  std::string font;                        ///< Text, Label: fontconfig pattern
  float fontPixels = 0;                    ///< Text, Label: letter size in pixels
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = false;
  /// Text: drawn smaller when it would not fit its rectangle (wider, or wrapped and taller).
  bool shrinkToFit = false;
  /// Text: the least size shrink-to-fit may take it to; 0: half of `fontPixels`.
  float minFontPixels = 0;
  /// Text: the texts of one list that share this name are drawn at one size, the smallest any
  /// of them shrank to. Empty: on its own.
  std::string fitGroup;
  Color color{1, 1, 1, 1};  ///< Text colour, FillRect and Shade colour, Texture and Picture tint

  Vec2 centre;        ///< Picture, Label
  Vec2 size;          ///< Picture: width and height
  float degrees = 0;  ///< Picture, Label: counter-clockwise on the screen
  std::uint8_t flip = kFlipNone;
  float widthScale = 1;          ///< Label: how much wider than its letters it is drawn
  std::uint32_t first = 0;       ///< Geometry: first vertex; Lines: first point
  std::uint32_t count = 0;       ///< Geometry: vertices; Lines: points
  std::uint32_t firstIndex = 0;  ///< Geometry: its indices in the list's, counted from `first`
  std::uint32_t indexCount = 0;
};

/// What one drawing module draws this frame, back to front, in output pixels. The renderer draws
/// it; tests read it to see what was shown. Geometry and Lines commands keep their corners here.
///
/// A list made anew every frame allocates nothing once it has been as long before: clear()
/// keeps the room of its commands' words, and add() hands it to the command at the same place.
struct DrawList {
  std::vector<DrawCommand> commands;
  std::vector<DrawVertex> vertices;
  std::vector<int> indices;  ///< three a triangle, each from its command's first vertex
  std::vector<Vec2> points;

  /// A new command at the end, every field at its default.
  DrawCommand& add(DrawCommand::Kind kind);
  void clear();

 private:
  /// The words of cleared commands, the first command's last.
  struct Words {
    std::string text, font, fitGroup;
  };
  std::vector<Words> spare_;
};

}  // namespace engine
