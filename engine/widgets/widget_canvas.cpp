#include "engine/widgets/widget_canvas.h"

#include <algorithm>
#include <cmath>
#include <ranges>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/draw/frame.h"
#include "engine/draw/text_fit.h"
#include "engine/gui/gui_navigation.h"
#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "engine/widgets/button.h"
#include "engine/widgets/widget.h"

namespace engine {

WidgetCanvas::WidgetCanvas(Engine& engine) : engine_(engine) {}

WidgetSpace WidgetCanvas::space() const { return {engine_.platform().viewport.widgetArea}; }

void WidgetCanvas::placeTree(Object& o, const WidgetSpace& space, std::vector<Placed>& out) const {
  // An inactive or departing object hides its whole subtree.
  if (!o.activeInHierarchy() || o.destroying()) return;
  const std::size_t own = out.size();  // where this object's own widgets begin
  bool measured = false;  // the object's place and scale, worked out once
  Vec2 centre, scale;
  for (const auto& c : o.components()) {
    auto* w = dynamic_cast<Widget*>(c.get());
    if (!w) continue;
    if (const auto* b = dynamic_cast<const Behaviour*>(c.get()); b && !b->enabled()) continue;
    if (!measured) {
      const Vec3 p = o.transform().position();
      const Vec3 s = o.transform().lossyScale();
      centre = {p.x, p.y};
      scale = {std::abs(s.x), std::abs(s.y)};
      measured = true;
    }
    const Vec2 e = w->extent();
    out.push_back({&o, c.get(), w, space.box(centre, {e.x * scale.x, e.y * scale.y}),
                   space.pixelsPerUnit() * scale.y, 0});
  }
  const std::size_t first = out.size();
  for (Object* child : o.children()) placeTree(*child, space, out);
  for (std::size_t i = own; i < first; ++i) out[i].end = out.size();
}

void WidgetCanvas::enlist(Object& o) {
  // The whole tree under the widget's root is laid out, so children draw with their parents.
  Object* root = &o;
  while (root->parent()) root = root->parent();
  for (const ObjectRef& r : enlisted_)
    if (r.id() == root->id()) return;
  enlisted_.emplace_back(root);
}

void WidgetCanvas::place(std::vector<Placed>& out) const {
  out.clear();
  const WidgetSpace s = space();
  for (const ObjectRef& r : enlisted_)
    if (Object* o = r.get(); o && !o->parent()) placeTree(*o, s, out);
}

Button* WidgetCanvas::hit(const std::vector<Placed>& placed, const Vec2& pixel) {
  // Front to back: the last drawn first.
  // (Reverse iterators, not std::views::reverse: clang 14 cannot build that with libstdc++ 12.)
  for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
    const Placed& p = *it;
    if (!p.widget->catchesPointer() || !p.box.contains(pixel.x, pixel.y)) continue;
    auto* b = dynamic_cast<Button*>(p.component);
    return b && b->interactable ? b : nullptr;
  }
  return nullptr;
}

Button* WidgetCanvas::buttonAt(const Vec2& pixel) const {
  std::vector<Placed> placed;
  place(placed);
  return hit(placed, pixel);
}

bool WidgetCanvas::controlAt(const Vec2& pixel) const {
  std::vector<Placed> placed;
  place(placed);
  return std::any_of(placed.begin(), placed.end(), [&](const Placed& p) {
    return p.widget->catchesPointer() && p.box.contains(pixel.x, pixel.y);
  });
}

std::vector<Button*> WidgetCanvas::shownButtons() const {
  std::vector<Placed> placed;
  place(placed);
  const Viewport& v = engine_.platform().viewport;
  const auto w = static_cast<float>(v.width), h = static_cast<float>(v.height);
  std::vector<Button*> buttons;
  std::vector<Rect> boxes;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    auto* b = dynamic_cast<Button*>(placed[i].component);
    if (!b || !b->interactable || !onScreen(placed[i].box, w, h)) continue;
    const Rect& box = placed[i].box;
    const Vec2 centre{box.x + box.width / 2, box.y + box.height / 2};
    // The front-most widget there that catches the pointer must be the button or lie on it.
    bool covered = false;
    for (std::size_t j = placed.size(); j-- > placed[i].end;) {
      if (placed[j].widget->catchesPointer() && placed[j].box.contains(centre.x, centre.y)) {
        covered = true;
        break;
      }
    }
    if (covered) continue;
    buttons.push_back(b);
    boxes.push_back(box);
  }
  std::vector<Button*> ordered;
  ordered.reserve(buttons.size());
  for (const std::size_t i : readingOrder(boxes)) ordered.push_back(buttons[i]);
  return ordered;
}

Button* WidgetCanvas::keyHighlight() const {
  for (Button* b : shownButtons())
    if (b->forced_) return b;
  return nullptr;
}

Button* WidgetCanvas::stepHighlight() {
  const std::vector<Button*> shown = shownButtons();
  pointerLeads_ = false;
  if (shown.empty()) return nullptr;
  const auto lit = std::find_if(shown.begin(), shown.end(), [](Button* b) { return b->forced_; });
  Button* next = lit == shown.end() || lit + 1 == shown.end() ? shown.front() : *(lit + 1);
  for (Button* b : shown) b->setHighlighted(b == next);
  return next;
}

bool WidgetCanvas::pressHighlight() {
  Button* b = keyHighlight();
  if (!b) return false;
  stale_ = true;
  b->object().sendMessage(Button::kClickMessage);
  return true;
}

void WidgetCanvas::pointerDown(int pointer, const Vec2& at) {
  std::erase_if(presses_, [&](const Press& p) { return p.pointer == pointer; });
  if (Button* b = hit(placed_, at)) presses_.push_back({pointer, ObjectRef(&b->object())});
}

void WidgetCanvas::pointerUp(int pointer, const Vec2& at, bool cancelled) {
  const auto it = std::find_if(presses_.begin(), presses_.end(),
                               [&](const Press& p) { return p.pointer == pointer; });
  if (it == presses_.end()) return;
  Object* pressed = it->button.get();
  presses_.erase(it);
  if (cancelled || !pressed) return;
  Button* b = hit(placed_, at);
  if (!b || &b->object() != pressed) return;  // let go somewhere else: no click
  stale_ = true;
  pressed->sendMessage(Button::kClickMessage);
}

void WidgetCanvas::lateUpdate(float /*scaledDelta*/) {
  const Input& in = engine_.input();
  // A copy: a click may run code that feeds the input.
  const std::vector<PointerEvent> events = in.pointerEvents();
  if (!events.empty()) pointerLeads_ = true;
  const bool atRest = in.getAxisRaw("Horizontal") == 0 && in.getAxisRaw("Vertical") == 0;
  if (axesAtRest_ && !atRest) pointerLeads_ = false;
  axesAtRest_ = atRest;
  for (std::size_t k = 1; k < kKeyCount && pointerLeads_; ++k) {
    const auto key = static_cast<Key>(k);
    if (keyDevice(key) != KeyDevice::Pointer && in.getKeyDown(key)) pointerLeads_ = false;
  }
  stale_ = true;
  for (const PointerEvent& e : events) {
    if (stale_) {
      place(placed_);
      stale_ = false;
    }
    const Vec2 at{e.x, e.y};
    // Fingers do not hover: a finger's last place is not where the player is pointing.
    if (e.fingerId < 0)
      mouse_ = at;
    else
      mouse_.reset();
    if (e.kind == PointerEvent::Kind::Down) {
      pointerDown(e.fingerId, at);
    } else if (e.kind == PointerEvent::Kind::Up) {
      // The input reports a cancelled touch as an up: a cancel must not click.
      const bool cancelled =
          e.fingerId >= 0 &&
          std::any_of(in.touches().begin(), in.touches().end(), [&](const Touch& t) {
            return t.fingerId == e.fingerId && t.phase == TouchPhase::Cancelled;
          });
      pointerUp(e.fingerId, at, cancelled);
    }
  }
  if (stale_) place(placed_);
  stale_ = false;
  Button* over = mouse_ ? hit(placed_, *mouse_) : nullptr;
  for (const Placed& p : placed_)
    if (auto* b = dynamic_cast<Button*>(p.component)) b->hovered_ = b == over;
  placed_.clear();  // the pointers are good for this pass only
}

void WidgetCanvas::drawScreen(Frame& frame) { frame.add(DrawLayer::Widgets, drawList_); }

void WidgetCanvas::guiPasses() {
  std::erase_if(enlisted_, [](const ObjectRef& r) { return !r; });
  drawList_.clear();
  place(placed_);
  // What a widget draws over its children comes once the last of them is drawn.
  std::vector<std::size_t>& open = open_;
  open.clear();
  const auto closeUpTo = [&](std::size_t i) {
    while (!open.empty() && placed_[open.back()].end <= i) {
      const Placed& p = placed_[open.back()];
      p.widget->paintOver(drawList_, p.box, p.pixelsPerUnit);
      open.pop_back();
    }
  };
  for (std::size_t i = 0; i < placed_.size(); ++i) {
    closeUpTo(i);
    const Placed& p = placed_[i];
    p.widget->paint(drawList_, p.box, p.pixelsPerUnit);
    open.push_back(i);
  }
  closeUpTo(placed_.size());
  placed_.clear();
  // Every widget's text grows alike, whatever kind of widget drew it.
  if (textScale_ != 1)
    for (DrawCommand& c : drawList_.commands) scaleText(c, textScale_);
}

}  // namespace engine
