/*
 * Records the GUI entries as a flat array of nodes, then turns them into rectangles in two passes.
 * The recording calls append nodes and link each one under the group on top of the stack, while
 * areas become separate roots. solve() takes each root through measure(), which adds up content
 * sizes from the leaves upwards, and then place(), which deals out rectangles from the root
 * downwards. Links are indices, so they stay right when the array grows.
 */
#include "engine/gui/gui_layout.h"

#include <algorithm>

namespace engine {

int GuiLayout::add(const Node& n) {
  const int index = static_cast<int>(nodes_.size());
  nodes_.push_back(n);
  if (!stack_.empty()) {
    // Taken only after the push_back, which may move the nodes and leave an earlier reference
    // dangling.
    Node& group = nodes_[static_cast<std::size_t>(stack_.back())];
    if (group.lastChild >= 0)
      nodes_[static_cast<std::size_t>(group.lastChild)].next = index;
    else
      group.firstChild = index;
    group.lastChild = index;
  }
  return index;
}

void GuiLayout::beginArea(const Rect& r) {
  Node n;
  n.kind = Kind::Area;
  n.rect = r;
  // An area is a root of its own: it takes no room in whatever group is open around it.
  const int index = static_cast<int>(nodes_.size());
  nodes_.push_back(n);
  roots_.push_back(index);
  stack_.push_back(index);
}

void GuiLayout::endArea() {
  while (!stack_.empty()) {
    const Kind k = nodes_[static_cast<std::size_t>(stack_.back())].kind;
    stack_.pop_back();
    if (k == Kind::Area) break;
  }
}

void GuiLayout::beginGroup(bool horizontalGroup) {
  Node n;
  n.kind = horizontalGroup ? Kind::Row : Kind::Column;
  stack_.push_back(add(n));
}

void GuiLayout::endGroup() {
  if (!stack_.empty() && nodes_[static_cast<std::size_t>(stack_.back())].kind != Kind::Area)
    stack_.pop_back();
}

void GuiLayout::space(float units) {
  Node n;
  n.kind = Kind::Space;
  // The length goes in x whichever way the group runs, and length() reads it from there. A
  // negative one becomes 0, so a space cannot pull later entries back.
  n.size = {std::max(units, 0.0f), 0};
  add(n);
}

void GuiLayout::flexibleSpace() {
  Node n;
  n.kind = Kind::Flexible;
  add(n);
}

int GuiLayout::control(const Vec2& size, const Rect& margin) {
  Node n;
  n.kind = Kind::Control;
  n.size = {std::max(size.x, 0.0f), std::max(size.y, 0.0f)};
  n.margin = margin;
  return add(n);
}

void GuiLayout::closeAll() { stack_.clear(); }

void GuiLayout::clear() {
  nodes_.clear();
  stack_.clear();
  roots_.clear();
}

float GuiLayout::length(const Node& child, bool alongX) const {
  switch (child.kind) {
    case Kind::Control:
      return alongX ? child.size.x : child.size.y;
    case Kind::Space:
      return child.size.x;
    case Kind::Flexible:
      return 0;
    default:
      return alongX ? child.content.x : child.content.y;
  }
}

namespace {
struct Margins {
  float lead = 0, trail = 0, crossLead = 0, crossTrail = 0;
};
Margins marginsOf(bool isControl, const Rect& m, bool alongX) {
  if (!isControl) return {};
  // A margin Rect holds right in width and bottom in height. Along a row, lead and trail are
  // therefore left and right; along a column, top and bottom.
  return alongX ? Margins{m.x, m.width, m.y, m.height} : Margins{m.y, m.height, m.x, m.width};
}
}  // namespace

void GuiLayout::measure(int index) {
  Node& g = nodes_[static_cast<std::size_t>(index)];
  const bool alongX = horizontal(g);
  float along = 0, cross = 0, prevTrail = 0;
  bool first = true;
  // Counted afresh, so that solving the same tree again does not double it.
  g.flexible = 0;
  for (int ci = g.firstChild; ci >= 0; ci = nodes_[static_cast<std::size_t>(ci)].next) {
    Node& c = nodes_[static_cast<std::size_t>(ci)];
    // Nested groups go first, because length() and the breadth below read their content.
    if (c.kind == Kind::Row || c.kind == Kind::Column) measure(ci);
    const Margins m = marginsOf(c.kind == Kind::Control, c.margin, alongX);
    // In a row, widths 100 and 50 with left/right margins 4/10 and 6/8 need 4 + 100 + max(10, 6) +
    // 50 + 8 = 172.
    along += (first ? m.lead : std::max(prevTrail, m.lead)) + length(c, alongX);
    first = false;
    prevTrail = m.trail;
    float breadth = 0;
    if (c.kind == Kind::Control)
      breadth = (alongX ? c.size.y : c.size.x) + m.crossLead + m.crossTrail;
    else if (c.kind == Kind::Row || c.kind == Kind::Column)
      breadth = alongX ? c.content.y : c.content.x;
    cross = std::max(cross, breadth);
    if (c.kind == Kind::Flexible) ++g.flexible;
  }
  along += prevTrail;
  g.content = alongX ? Vec2{along, cross} : Vec2{cross, along};
}

void GuiLayout::place(int index) {
  const Node& g = nodes_[static_cast<std::size_t>(index)];
  const bool alongX = horizontal(g);
  const Rect box = g.rect;
  const float room = alongX ? box.width : box.height;
  const float needed = alongX ? g.content.x : g.content.y;
  // With 400 of room, 172 needed and two flexible spaces, each gets 114. Content that is too long
  // gives a share of 0 and runs on past the box.
  const float share =
      g.flexible > 0 ? std::max(room - needed, 0.0f) / static_cast<float>(g.flexible) : 0;
  float cursor = alongX ? box.x : box.y;
  const float crossStart = alongX ? box.y : box.x;
  const float crossRoom = alongX ? box.height : box.width;
  float prevTrail = 0;
  bool first = true;
  // Solving never grows nodes_, so `g` stays valid.
  for (int ci = g.firstChild; ci >= 0; ci = nodes_[static_cast<std::size_t>(ci)].next) {
    Node& c = nodes_[static_cast<std::size_t>(ci)];
    const Margins m = marginsOf(c.kind == Kind::Control, c.margin, alongX);
    cursor += first ? m.lead : std::max(prevTrail, m.lead);
    first = false;
    prevTrail = m.trail;
    const float len = c.kind == Kind::Flexible ? share : length(c, alongX);
    float crossPos = crossStart, crossLen = 0;
    if (c.kind == Kind::Control) {
      crossPos += m.crossLead;
      crossLen = alongX ? c.size.y : c.size.x;
    } else if (c.kind == Kind::Row || c.kind == Kind::Column) {
      crossLen = crossRoom;
    }
    // Must be set before the recursion below, since place() takes the child's rectangle as its
    // box.
    c.rect = alongX ? Rect{cursor, crossPos, len, crossLen} : Rect{crossPos, cursor, crossLen, len};
    if (c.kind == Kind::Row || c.kind == Kind::Column) place(ci);
    cursor += len;
  }
}

void GuiLayout::solve() {
  for (const int r : roots_) {
    measure(r);
    place(r);
  }
}

}  // namespace engine
