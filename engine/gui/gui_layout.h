#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

/// The automatic layout of one behaviour's GUI pass: areas hold columns of entries, rows and
/// columns nest, and each entry is a control of a known size, a fixed space or a flexible space.
/// The GUI records the entries as the calls come and solves the tree once the outermost area
/// closes; then every entry knows its rectangle (GUI units).
///
/// Rules, kept simple so a menu's positions are easy to predict:
/// - An area is a column filling its rectangle; areas are placed absolutely (a nested area does
///   not take room in the group around it).
/// - Entries follow one another along the group's direction. Between two neighbours the gap is
///   the larger of the facing margins; at the group's ends, the end entry's own margin. Groups
///   and spaces have no margins.
/// - Across the group a control sits at its leading margin with its own size; a nested group
///   fills the group's whole breadth and takes its content's length along it.
/// - Flexible spaces share what is left of the group's length equally (nothing when the content
///   already fills it).
class GuiLayout final {
 public:
  /// Opens an area (a root); entries go into it until endArea.
  void beginArea(const Rect& r);
  /// Closes the innermost area, and any row or column still open inside it.
  void endArea();
  void beginGroup(bool horizontal);
  /// Closes the innermost row or column; does nothing when an area is innermost.
  void endGroup();
  void space(float units);
  void flexibleSpace();
  /// A control of that size with margins (left, top, right, bottom); returns the entry.
  int control(const Vec2& size, const Rect& margin);

  /// Any area still open.
  [[nodiscard]] bool open() const { return !stack_.empty(); }
  /// Closes everything still open.
  void closeAll();
  /// Places every entry recorded since the last clear.
  void solve();
  /// The entry's place after solve().
  [[nodiscard]] const Rect& rect(int entry) const {
    return nodes_[static_cast<std::size_t>(entry)].rect;
  }
  void clear();

 private:
  enum class Kind { Area, Row, Column, Control, Space, Flexible };
  struct Node {
    Kind kind = Kind::Control;
    Vec2 size;     // Control: its size; Space: length along the group
    Rect margin;   // Control: left, top, right, bottom
    Rect rect;     // result; Area: given
    Vec2 content;  // Row, Column, Area: room the entries need, margins included
    int flexible = 0;
    // Its entries, as a list through the nodes themselves: no room of its own to allocate.
    int firstChild = -1, lastChild = -1, next = -1;
  };

  int add(const Node& n);
  void measure(int index);
  void place(int index);
  [[nodiscard]] bool horizontal(const Node& n) const { return n.kind == Kind::Row; }
  /// Length of an entry along the group's direction, before flexible spaces get their share.
  [[nodiscard]] float length(const Node& child, bool alongX) const;

  std::vector<Node> nodes_;
  std::vector<int> stack_;
  std::vector<int> roots_;
};

}  // namespace engine
