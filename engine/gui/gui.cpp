#include "engine/gui/gui.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/assets/strings.h"
#include "engine/assets/texture.h"
#include "engine/base/hash.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/draw/frame.h"
#include "engine/draw/text_fit.h"
#include "engine/gui/gui_layout.h"
#include "engine/input/input.h"

namespace engine {
namespace {

/// A button: the behaviour that calls it and the hash of its scopes and key.
struct ControlId {
  const Behaviour* owner = nullptr;
  std::uint64_t hash = 0;
  friend bool operator==(const ControlId&, const ControlId&) = default;
};

/// A button the last repaint drew on the screen, where it drew it (screen pixels).
struct Focusable {
  ControlId id;
  Rect screen;
  std::shared_ptr<const Texture> frame;  // the style's focus frame; none: the plain one
};

/// A number's decimal digits, written into `out` rather than a new string.
template <class N>
std::string_view decimal(std::array<char, 24>& out, N number) {
  const char* end = std::to_chars(out.data(), out.data() + out.size(), number).ptr;
  return {out.data(), static_cast<std::size_t>(end - out.data())};
}

/// FNV-1a: cheap, and stable from run to run, so ids never depend on addresses. The key's
/// length goes in first, so "ab" in scope "c" and "b" in scope "ca" differ.
std::uint64_t hashKey(std::uint64_t seed, std::string_view key) {
  std::array<char, 24> digits{};
  return fnv1a(key, fnv1a(":", fnv1a(decimal(digits, key.size()), seed)));
}
/// A number hashed as its decimal digits, the way a key of that text would be.
std::uint64_t hashKey(std::uint64_t seed, int number) {
  std::array<char, 24> digits{};
  return hashKey(seed, decimal(digits, number));
}

// The focus look: a gold frame with a soft outer glow, sized by the screen so it reads the same
// at every window size.
constexpr Color kFocusColor{1.0f, 0.84f, 0.2f, 1.0f};
constexpr Color kFocusGlow{1.0f, 0.92f, 0.55f, 0.5f};
constexpr float kFocusPixelsPer1080 = 8;
// A style's focus frame covers the button grown by this share of its size on every side.
constexpr float kFocusFrameGrow = 0.1f;

Vec2 guessTextSize(std::string_view text, const GuiStyle& style) {
  float lines = 1, longest = 0, current = 0;
  for (const char ch : text) {
    if (ch == '\n') {
      longest = std::max(longest, current);
      current = 0;
      lines += 1;
    } else if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) {  // count characters, not bytes
      current += 1;
    }
  }
  longest = std::max(longest, current);
  return {0.55f * style.fontSize * longest, 1.2f * style.fontSize * lines};
}

Rect inset(const Rect& r, const Rect& pad) {
  return {r.x + pad.x, r.y + pad.y, std::max(r.width - pad.x - pad.width, 0.0f),
          std::max(r.height - pad.y - pad.height, 0.0f)};
}

/// The picture scaled to fit the box, keeping its shape, placed by the alignment.
Rect fitPicture(const Rect& box, const Texture& picture, TextAnchor alignment) {
  if (picture.width() <= 0 || picture.height() <= 0) return box;
  const float k = std::min(box.width / picture.width(), box.height / picture.height());
  const float w = picture.width() * k, h = picture.height() * k;
  const auto a = static_cast<int>(alignment);  // the anchors run row by row, three a row
  const int columnIndex = a % 3, rowIndex = a / 3;
  const float column = static_cast<float>(columnIndex) * 0.5f;
  const float row = static_cast<float>(rowIndex) * 0.5f;
  return {box.x + (box.width - w) * column, box.y + (box.height - h) * row, w, h};
}

GuiEvent::Type eventType(PointerEvent::Kind kind) {
  switch (kind) {
    case PointerEvent::Kind::Down:
      return GuiEvent::Type::PointerDown;
    case PointerEvent::Kind::Up:
      return GuiEvent::Type::PointerUp;
    default:
      return GuiEvent::Type::PointerMove;
  }
}

bool fingerDown(const Input& in, int fingerId) {
  return std::any_of(in.touches().begin(), in.touches().end(), [&](const Touch& t) {
    return t.fingerId == fingerId && t.phase != TouchPhase::Ended &&
           t.phase != TouchPhase::Cancelled;
  });
}

/// Values by control id, for the few dozen controls of one behaviour's pass: a flat list that
/// keeps its room when cleared, so a steady pass allocates nothing.
template <class V>
class IdTable {
 public:
  [[nodiscard]] const V* find(std::uint64_t id) const {
    for (const auto& [key, value] : entries_)
      if (key == id) return &value;
    return nullptr;
  }
  V& operator[](std::uint64_t id) {
    for (auto& [key, value] : entries_)
      if (key == id) return value;
    return entries_.emplace_back(id, V{}).second;
  }
  [[nodiscard]] bool empty() const { return entries_.empty(); }
  void clear() { entries_.clear(); }
  void swap(IdTable& other) noexcept { entries_.swap(other.entries_); }

 private:
  std::vector<std::pair<std::uint64_t, V>> entries_;
};

}  // namespace

struct Gui::Impl {
  explicit Impl(Gui& g) : gui(g) {}

  Gui& gui;
  const GuiSkin defaultSkin = GuiSkin::defaults();
  std::shared_ptr<const GuiSkin> skin;  // the running behaviour's; null: the default skin
  Behaviour* current = nullptr;         // whose onGui runs now
  std::string pressButton = "Submit";   // presses the focused button in the current onGui
  bool claimsPresses = true;            // the current onGui's buttons claim their presses
  std::vector<std::uint64_t> scopes;    // the open id scopes of the current onGui, innermost last
  IdTable<int> idUses;                  // ids handed out so far in the current onGui
  std::unordered_map<const Behaviour*, int> depths;

  // The pressed control follows one pointer (the mouse or the first finger) until it lets go.
  std::optional<ControlId> hot;
  int hotPointer = -1;
  int lastPointer = -1;  // the pointer that moved last: a lifted finger shows no hover

  // Keyboard and pad focus.
  std::optional<ControlId> focus;
  bool focusShown = false;
  std::optional<Rect> focusAt;      // the focused button on the screen in the last repaint
  std::shared_ptr<const Texture> focusFrame;  // its style's focus frame
  std::optional<ControlId> wanted;            // takes the focus as soon as it is on the screen
  bool focusNextButton = false;               // the next button drawn becomes `wanted`
  bool pointerOnlyNextButton = false;         // the next button drawn is left out of the focus
  bool pressQueued = false;                   // pressFocus(): the next repaint clicks the focus
  std::vector<Focusable> drawnNow;  // buttons on the screen in the repaint under way
  std::vector<Focusable> drawnLast;
  const Behaviour* holderNow = nullptr;   // holds the keys in the repaint under way
  const Behaviour* holderLast = nullptr;  // held them in the last repaint

  // Layout of the running behaviour's pass.
  /// A control's drawing, with everything it is drawn from: kept from pass to pass, so the
  /// copies reuse the room of the last ones.
  struct Deferred {
    enum class What { Button, Label, Texture, Fill };
    What what = What::Label;
    int entry = -1;  // layout entry whose place it is drawn at, or -1 for `rect`
    Rect rect;
    GuiMatrix m;
    GuiStyle style;
    ControlId id;
    std::string text;
    std::shared_ptr<const Texture> picture;
    Color fill;
    bool claims = false, focusable = false;
  };
  GuiLayout layout;
  using Places = IdTable<Rect>;                              // layout buttons' places by id
  std::vector<std::pair<int, std::uint64_t>> buttonEntries;  // (layout entry, button id)
  std::vector<Deferred> deferred;  // repaint drawing that waits for the layout...
  std::size_t deferredCount = 0;   // ...the first this many of it
  Places places;                   // this pass's places
  Places previous;                 // the places of the behaviour's last pass
  std::unordered_map<const Behaviour*, Places> lastPlaces;
  std::vector<Rect> drawnButtons;  // screen pixels, as the last repaint pass drew them
  struct InOrder {
    int depth;
    std::size_t index;
    Behaviour* behaviour;
  };
  std::vector<InOrder> order;  // the behaviours of the pass under way

  [[nodiscard]] bool repaint() const { return gui.event_.type == GuiEvent::Type::Repaint; }

  /// The id of the next button: the explicit key, else its text, picture name or style name,
  /// inside the open scopes; a repeat of an id in this pass counts its repeats.
  [[nodiscard]] ControlId makeId(std::string_view key, std::string_view text,
                                 const Texture* picture, const GuiStyle& style) {
    if (key.empty()) key = text;
    if (key.empty() && picture) key = picture->name();
    if (key.empty()) key = style.name;
    std::uint64_t h = hashKey(scopes.empty() ? kFnv1aStart : scopes.back(), key);
    const int repeat = idUses[h]++;
    if (repeat > 0) h = hashKey(h, repeat);
    return {current, h};
  }

  /// Draws now, or once the open layout is solved so the drawing keeps call order.
  /// Room for a drawing that waits for the layout.
  Deferred& defer(Deferred::What what, int entry, const Rect& r) {
    if (deferredCount == deferred.size()) deferred.emplace_back();
    Deferred& d = deferred[deferredCount++];
    d.what = what;
    d.entry = entry;
    d.rect = r;
    d.m = gui.matrix_;
    return d;
  }

  void paintButton(const Rect& at, const GuiMatrix& m, const GuiStyle& style, ControlId id,
                   std::string_view text, const std::shared_ptr<const Texture>& picture,
                   bool claims, bool focusable) {
    if (claims) drawnButtons.push_back(m.apply(at));
    paintControl(at, m, style, buttonState(at, m, style, id), text, picture);
    if (focusable) noteDrawn(id, m.apply(at), style.focusFrame);
  }

  void paintTexture(const Rect& at, const GuiMatrix& m,
                    const std::shared_ptr<const Texture>& picture) {
    DrawCommand& c = add(DrawCommand::Kind::Texture);
    c.rect = m.apply(at);
    c.texture = picture;
  }

  void paintFill(const Rect& at, const GuiMatrix& m, const Color& color) {
    DrawCommand& c = add(DrawCommand::Kind::FillRect);
    c.rect = m.apply(at);
    c.color = color;
  }

  void paintDeferred(Deferred& d, const Rect& at) {
    switch (d.what) {
      case Deferred::What::Button:
        paintButton(at, d.m, d.style, d.id, d.text, d.picture, d.claims, d.focusable);
        break;
      case Deferred::What::Label:
        paintControl(at, d.m, d.style, d.style.normal, d.text, nullptr);
        break;
      case Deferred::What::Texture:
        paintTexture(at, d.m, d.picture);
        break;
      case Deferred::What::Fill:
        paintFill(at, d.m, d.fill);
        break;
    }
    d.picture.reset();  // the picture is not kept past its drawing
  }

  DrawCommand& add(DrawCommand::Kind kind) { return gui.drawList_.add(kind); }

  void paintControl(const Rect& r, const GuiMatrix& m, const GuiStyle& style,
                    const GuiStyleState& state, std::string_view text,
                    const std::shared_ptr<const Texture>& picture) {
    if (state.background) {
      DrawCommand& c = add(DrawCommand::Kind::Texture);
      c.rect = m.apply(r);
      c.texture = state.background;
    }
    const Rect content = inset(r, style.padding);
    if (picture) {
      DrawCommand& c = add(DrawCommand::Kind::Texture);
      c.rect = m.apply(fitPicture(content, *picture, style.alignment));
      c.texture = picture;
    }
    // A control without words of its own may carry its style's caption, in the player's
    // language; it is part of the look, not of the control's id.
    if (text.empty() && !style.caption.empty()) text = Strings::of(gui.engine_).text(style.caption);
    if (!text.empty()) {
      DrawCommand& c = add(DrawCommand::Kind::Text);
      c.rect = m.apply(content);
      c.text.assign(text);
      c.font = style.font;
      c.fontPixels = style.fontSize * m.sy;
      c.alignment = style.alignment;
      c.wordWrap = style.wordWrap;
      c.shrinkToFit = style.shrinkToFit;
      c.fitGroup = style.fitGroup;
      c.color = state.textColor;
      scaleText(c, gui.textScale_);
    }
  }

  /// The whole output, pixels: the GUI lays out on all of it, whatever its shape.
  [[nodiscard]] Vec2 screenSize() const {
    const Viewport& v = gui.engine_.platform().viewport;
    return {static_cast<float>(v.width), static_cast<float>(v.height)};
  }

  [[nodiscard]] bool hoverShown() const {
    return lastPointer == -1 || fingerDown(gui.engine_.input(), lastPointer);
  }

  [[nodiscard]] bool focusedAndShown(ControlId id) const {
    return focusShown && focus && *focus == id;
  }

  /// Pressed and held over it: active; the pointer over it and nothing else pressed: hover.
  /// The highlighted button looks hovered, and pressed while "Submit" is held.
  [[nodiscard]] const GuiStyleState& buttonState(const Rect& r, const GuiMatrix& m,
                                                 const GuiStyle& style, ControlId id) const {
    const Input& in = gui.engine_.input();
    const Vec2 p = m.inverse({in.pointerX(), in.pointerY()});
    const bool over = r.contains(p.x, p.y);
    const bool pressed = hot && *hot == id;
    if (pressed && over) return style.active;
    if (focusedAndShown(id) && !hot) return in.getButton(pressButton) ? style.active : style.hover;
    // A shown highlight is the one chosen look: the pointer resting elsewhere lights nothing.
    if (over && !hot && hoverShown() && !focusShown) return style.hover;
    return style.normal;
  }

  /// Notes a button the repaint draws, for the focus to move over.
  void noteDrawn(ControlId id, const Rect& screen, const std::shared_ptr<const Texture>& frame) {
    const Vec2 size = screenSize();
    if (onScreen(screen, size.x, size.y)) drawnNow.push_back({id, screen, frame});
  }

  [[nodiscard]] const Focusable* drawnLastOf(const std::optional<ControlId>& id) const {
    if (!id) return nullptr;
    const auto it = std::find_if(drawnLast.begin(), drawnLast.end(),
                                 [&](const Focusable& f) { return f.id == *id; });
    return it == drawnLast.end() ? nullptr : &*it;
  }

  void focusOn(const Focusable& f) {
    focus = f.id;
    focusAt = f.screen;
    focusFrame = f.frame;
  }

  /// After a repaint: what it drew becomes the ground for the next moves; a shown highlight
  /// whose button has left the screen (its screen slid away) goes to the first button of the
  /// same behaviour still there. It never wanders into another behaviour's buttons.
  void settleFocus() {
    drawnLast.swap(drawnNow);  // both keep their room
    drawnNow.clear();
    focusAt.reset();
    if (holdFocus()) return;
    if (wanted) {
      // Waiting for a button still on its way in: the highlight stays off until it arrives.
      focus = wanted;
      if (const Focusable* f = drawnLastOf(wanted)) {
        focusOn(*f);
        wanted.reset();
      }
      return;
    }
    if (!focusShown || !focus) return;
    if (const Focusable* f = drawnLastOf(focus)) {
      focusOn(*f);
      return;
    }
    const auto same = std::find_if(drawnLast.begin(), drawnLast.end(),
                                   [&](const Focusable& f) { return f.id.owner == focus->owner; });
    if (same != drawnLast.end()) focusOn(*same);
  }

  /// A behaviour that holds the keys keeps only its own buttons to move over; the highlight
  /// comes to its first one, shown, when the hold begins or finds the highlight elsewhere.
  bool holdFocus() {
    const Behaviour* holder = std::exchange(holderNow, nullptr);
    const bool begins = holder != holderLast;
    holderLast = holder;
    if (!holder) return false;
    std::erase_if(drawnLast, [holder](const Focusable& f) { return f.id.owner != holder; });
    if (drawnLast.empty()) return true;
    if (const Focusable* w = drawnLastOf(wanted)) {  // its own button asked for by focusNext()
      focusOn(*w);
      wanted.reset();
      return true;
    }
    const Focusable* at = drawnLastOf(focus);
    if (begins || !at) {
      focusOn(drawnLast.front());
      focusShown = true;
    } else if (focusShown) {
      focusOn(*at);
    }
    return true;
  }

  void moveFocus(GuiDirection direction) {
    wanted.reset();
    const bool wasShown = std::exchange(focusShown, true);
    const Focusable* from = drawnLastOf(focus);
    if (!from) {
      if (!drawnLast.empty()) focusOn(drawnLast.front());
      return;
    }
    focusAt = from->screen;
    if (!wasShown) return;  // this press only brings the highlight back
    std::vector<Rect> rects;
    std::vector<const Focusable*> others;
    for (const Focusable& f : drawnLast) {
      if (&f == from) continue;
      rects.push_back(f.screen);
      others.push_back(&f);
    }
    if (const auto pick = nearestInDirection(from->screen, rects, direction))
      focusOn(*others[*pick]);
  }

  void stepFocus() {
    wanted.reset();
    focusShown = true;
    if (drawnLast.empty()) return;
    std::vector<Rect> rects;
    rects.reserve(drawnLast.size());
    for (const Focusable& f : drawnLast) rects.push_back(f.screen);
    const std::vector<std::size_t> reading = readingOrder(rects);
    const Focusable* from = drawnLastOf(focus);
    std::size_t next = 0;
    if (from) {
      const auto at = static_cast<std::size_t>(from - drawnLast.data());
      const auto pos = std::find(reading.begin(), reading.end(), at);
      next = (static_cast<std::size_t>(pos - reading.begin()) + 1) % reading.size();
    }
    focusOn(drawnLast[reading[next]]);
  }

  /// The frame around the highlighted button, over everything else the GUI drew.
  void drawFocus() {
    if (!focusAt) return;
    if (focusFrame) {
      const float gx = focusAt->width * kFocusFrameGrow, gy = focusAt->height * kFocusFrameGrow;
      DrawCommand& c = add(DrawCommand::Kind::Texture);
      c.rect = {focusAt->x - gx, focusAt->y - gy, focusAt->width + 2 * gx,
                focusAt->height + 2 * gy};
      c.texture = focusFrame;
      return;
    }
    const Vec2 size = screenSize();
    const float t = std::max(2.0f, kFocusPixelsPer1080 * size.y / 1080);
    // Around the button with a gap, but kept on the screen: full-width pictures get one too.
    const auto frame = [&](float grow, float thickness, const Color& color) {
      const float x0 = std::max(focusAt->x - grow, 0.0f);
      const float y0 = std::max(focusAt->y - grow, 0.0f);
      const float x1 = std::min(focusAt->x + focusAt->width + grow, size.x);
      const float y1 = std::min(focusAt->y + focusAt->height + grow, size.y);
      if (x1 - x0 < 2 * thickness || y1 - y0 < 2 * thickness) return;
      const Rect sides[] = {{x0, y0, x1 - x0, thickness},
                            {x0, y1 - thickness, x1 - x0, thickness},
                            {x0, y0 + thickness, thickness, y1 - y0 - 2 * thickness},
                            {x1 - thickness, y0 + thickness, thickness, y1 - y0 - 2 * thickness}};
      for (const Rect& side : sides) {
        DrawCommand& c = add(DrawCommand::Kind::FillRect);
        c.rect = side;
        c.color = color;
      }
    };
    frame(3 * t, 2 * t, kFocusGlow);
    frame(t, t, kFocusColor);
  }

  /// The pointer passes of a button; `r` is null while a layout button has no place yet.
  bool buttonEvent(const Rect* r, ControlId id) {
    GuiEvent& ev = gui.event_;
    const auto over = [&] {
      const Vec2 p = gui.matrix_.inverse(ev.screen);
      return r && r->contains(p.x, p.y);
    };
    if (ev.type == GuiEvent::Type::PointerDown) {
      if (!hot && over()) {
        hot = id;
        hotPointer = ev.pointerId;
        ev.type = GuiEvent::Type::Used;
      }
    } else if (ev.type == GuiEvent::Type::PointerUp) {
      if (hot && *hot == id && ev.pointerId == hotPointer) {
        hot.reset();
        if (over()) {
          ev.type = GuiEvent::Type::Used;
          return true;
        }
      }
    }
    return false;
  }

  bool button(const Rect* r, int entry, const Rect& placed, ControlId id, std::string_view text,
              const GuiStyle& style, const std::shared_ptr<const Texture>& picture) {
    const bool focusable = !std::exchange(pointerOnlyNextButton, false);
    bool clicked = buttonEvent(r, id);
    if (!repaint()) return clicked;  // pointer passes draw nothing: skip the copies below
    if (std::exchange(focusNextButton, false) && focusable) wanted = id;
    // Once a frame, in its repaint: "Submit" let go over the highlight, if it was on the screen.
    if (focusedAndShown(id) && focusAt &&
        (pressQueued || gui.engine_.input().getButtonUp(pressButton)))
      clicked = true;
    if (!layout.open()) {
      paintButton(placed, gui.matrix_, style, id, text, picture, claimsPresses, focusable);
      return clicked;
    }
    Deferred& d = defer(Deferred::What::Button, entry, placed);
    d.style = style;
    d.id = id;
    d.text.assign(text);
    d.picture = picture;
    d.claims = claimsPresses;
    d.focusable = focusable;
    return clicked;
  }

  void label(int entry, const Rect& r, std::string_view text, const GuiStyle& style) {
    if (!repaint()) return;
    if (!layout.open()) {
      paintControl(r, gui.matrix_, style, style.normal, text, nullptr);
      return;
    }
    Deferred& d = defer(Deferred::What::Label, entry, r);
    d.style = style;
    d.text.assign(text);
  }

  // --- layout ---------------------------------------------------------------------------------

  /// Layout calls outside an area go into one covering the screen.
  void ensureArea() {
    if (layout.open()) return;
    const GuiMatrix& m = gui.matrix_;
    const Vec2 origin = m.inverse({0, 0});
    const Vec2 corner = m.inverse(screenSize());
    layout.beginArea({origin.x, origin.y, corner.x - origin.x, corner.y - origin.y});
  }

  [[nodiscard]] Vec2 contentSize(std::string_view text, const Texture* picture,
                                 const GuiStyle& style) const {
    Vec2 size{style.fixedWidth, style.fixedHeight};
    if (size.x > 0 && size.y > 0) return size;
    Vec2 content = picture ? Vec2{picture->width(), picture->height()} : measureText(text, style);
    content.x += style.padding.x + style.padding.width;
    content.y += style.padding.y + style.padding.height;
    if (size.x <= 0) size.x = content.x;
    if (size.y <= 0) size.y = content.y;
    return size;
  }

  /// The text's size as the controls draw it: at the style's size times the text scale.
  [[nodiscard]] Vec2 measureText(std::string_view text, const GuiStyle& style) const {
    const auto measure = [&](const GuiStyle& st) {
      return gui.measure_ ? gui.measure_(text, st) : guessTextSize(text, st);
    };
    if (gui.textScale_ == 1) return measure(style);
    GuiStyle scaled = style;
    scaled.fontSize *= gui.textScale_;
    return measure(scaled);
  }

  /// Adds a layout control and returns its entry.
  int layoutControl(std::string_view text, const Texture* picture, const GuiStyle& style) {
    ensureArea();
    return layout.control(contentSize(text, picture, style), style.margin);
  }

  /// Adds a layout button; `place` is where the previous pass put it (null: nowhere yet).
  int layoutButton(ControlId id, std::string_view text, const Texture* picture,
                   const GuiStyle& style, const Rect*& place) {
    const int entry = layoutControl(text, picture, style);
    buttonEntries.emplace_back(entry, id.hash);
    place = previous.find(id.hash);
    return entry;
  }

  /// Places the recorded entries, keeps the buttons' places for the next pass and draws what
  /// waited.
  void flushLayout() {
    layout.closeAll();
    layout.solve();
    for (const auto& [entry, hash] : buttonEntries) places[hash] = layout.rect(entry);
    // Drawing defers nothing more, so the slots stay as they are while they are drawn.
    for (std::size_t i = 0; i < deferredCount; ++i) {
      Deferred& d = deferred[i];
      paintDeferred(d, d.entry >= 0 ? layout.rect(d.entry) : d.rect);
    }
    deferredCount = 0;
    layout.clear();
    buttonEntries.clear();
  }

  void runBehaviour(Behaviour& b) {
    current = &b;
    pressButton = "Submit";
    focusNextButton = pointerOnlyNextButton = false;
    claimsPresses = true;
    scopes.clear();
    idUses.clear();
    skin.reset();
    gui.matrix_ = GuiMatrix{};
    places.clear();
    // Swapped, not moved, in and out: the tables keep their room.
    if (auto it = lastPlaces.find(&b); it != lastPlaces.end())
      previous.swap(it->second);
    else
      previous.clear();

    gui.engine_.callHook([&] { b.onGui(); });

    // A hook that threw or forgot an end call still leaves the layout whole.
    if (layout.open() || !buttonEntries.empty() || deferredCount > 0) flushLayout();
    if (places.empty())
      lastPlaces.erase(&b);
    else
      lastPlaces[&b].swap(places);
    current = nullptr;
    skin.reset();
  }

  [[nodiscard]] int depthOf(const Behaviour* b) const {
    const auto it = depths.find(b);
    return it == depths.end() ? 0 : it->second;
  }

  [[nodiscard]] static bool runs(const Behaviour& b) {
    return b.started() && b.isActiveAndEnabled() && !b.object().destroying();
  }

  void runPass(const GuiEvent& ev) {
    gui.event_ = ev;
    // A copy: a hook may create behaviours (they join the next pass) or destroy them.
    order.clear();
    for (Behaviour* b : gui.engine_.guiBehaviours())
      if (runs(*b)) order.push_back({depthOf(b), order.size(), b});
    // Deepest first when painting (drawn first, so under the rest), shallowest first for the
    // pointer; equal depths in creation order.
    const bool back = ev.type == GuiEvent::Type::Repaint;
    std::sort(order.begin(), order.end(), [back](const InOrder& a, const InOrder& c) {
      if (a.depth != c.depth) return back ? a.depth > c.depth : a.depth < c.depth;
      return a.index < c.index;
    });
    for (const InOrder& o : order)
      if (runs(*o.behaviour))
        runBehaviour(*o.behaviour);  // an earlier hook may have switched it off
  }

  /// Whether the pointer holding the pressed control is still down. A new press by the same
  /// pointer means its release never came (focus lost): the press starts over.
  [[nodiscard]] bool holderStillDown(int pressingPointer) const {
    if (hotPointer == pressingPointer) return false;
    const Input& in = gui.engine_.input();
    return hotPointer == -1 ? in.getKey(Key::Mouse0) : fingerDown(in, hotPointer);
  }
};

Gui::Gui(Engine& engine)
    : impl_(std::make_unique<Impl>(*this)), engine_(engine), measure_(guessTextSize) {}
Gui::~Gui() = default;

void Gui::setDepth(int depth) {
  if (impl_->current) impl_->depths[impl_->current] = depth;
}

void Gui::setSkin(std::shared_ptr<const GuiSkin> skin) { impl_->skin = std::move(skin); }

const GuiSkin& Gui::skin() const { return impl_->skin ? *impl_->skin : impl_->defaultSkin; }

void Gui::label(const Rect& r, std::string_view text, const GuiStyle& style) {
  if (impl_->current) impl_->label(-1, r, text, style);
}

void Gui::box(const Rect& r, std::string_view text, const GuiStyle& style) {
  if (impl_->current) impl_->label(-1, r, text, style);
}

void Gui::pushId(std::string_view key) {
  if (!impl_->current) return;
  auto& scopes = impl_->scopes;
  scopes.push_back(hashKey(scopes.empty() ? kFnv1aStart : scopes.back(), key));
}

void Gui::pushId(int key) {
  if (!impl_->current) return;
  auto& scopes = impl_->scopes;
  scopes.push_back(hashKey(scopes.empty() ? kFnv1aStart : scopes.back(), key));
}

void Gui::popId() {
  if (impl_->current && !impl_->scopes.empty()) impl_->scopes.pop_back();
}

bool Gui::button(const Rect& r, std::string_view text, const GuiStyle& style,
                 std::string_view key) {
  if (!impl_->current) return false;
  const ControlId id = impl_->makeId(key, text, nullptr, style);
  return impl_->button(&r, -1, r, id, text, style, nullptr);
}

bool Gui::button(const Rect& r, const std::shared_ptr<const Texture>& picture,
                 std::string_view key) {
  return button(r, picture, skin().button, key);
}

bool Gui::button(const Rect& r, const std::shared_ptr<const Texture>& picture,
                 const GuiStyle& style, std::string_view key) {
  if (!impl_->current) return false;
  const ControlId id = impl_->makeId(key, {}, picture.get(), style);
  return impl_->button(&r, -1, r, id, {}, style, picture);
}

void Gui::drawTexture(const Rect& r, const std::shared_ptr<const Texture>& picture) {
  if (!impl_->current || !picture) return;
  if (!impl_->repaint()) return;
  if (impl_->layout.open())
    impl_->defer(Impl::Deferred::What::Texture, -1, r).picture = picture;
  else
    impl_->paintTexture(r, matrix_, picture);
}

void Gui::fillRect(const Rect& r, const Color& color) {
  if (!impl_->current || !impl_->repaint()) return;
  if (impl_->layout.open())
    impl_->defer(Impl::Deferred::What::Fill, -1, r).fill = color;
  else
    impl_->paintFill(r, matrix_, color);
}

void Gui::beginArea(const Rect& r) {
  if (impl_->current) impl_->layout.beginArea(r);
}

void Gui::endArea() {
  if (!impl_->current) return;
  impl_->layout.endArea();
  if (!impl_->layout.open()) impl_->flushLayout();
}

void Gui::beginHorizontal() {
  if (!impl_->current) return;
  impl_->ensureArea();
  impl_->layout.beginGroup(true);
}

void Gui::endHorizontal() {
  if (impl_->current) impl_->layout.endGroup();
}

void Gui::beginVertical() {
  if (!impl_->current) return;
  impl_->ensureArea();
  impl_->layout.beginGroup(false);
}

void Gui::endVertical() {
  if (impl_->current) impl_->layout.endGroup();
}

void Gui::space(float units) {
  if (!impl_->current) return;
  impl_->ensureArea();
  impl_->layout.space(units);
}

void Gui::flexibleSpace() {
  if (!impl_->current) return;
  impl_->ensureArea();
  impl_->layout.flexibleSpace();
}

void Gui::layoutLabel(std::string_view text, const GuiStyle& style) {
  if (!impl_->current) return;
  const int entry = impl_->layoutControl(text, nullptr, style);
  impl_->label(entry, {}, text, style);
}

bool Gui::layoutButton(std::string_view text, const GuiStyle& style, std::string_view key) {
  if (!impl_->current) return false;
  const ControlId id = impl_->makeId(key, text, nullptr, style);
  const Rect* place = nullptr;
  const int entry = impl_->layoutButton(id, text, nullptr, style, place);
  return impl_->button(place, entry, {}, id, text, style, nullptr);
}

bool Gui::layoutButton(const std::shared_ptr<const Texture>& picture, const GuiStyle& style,
                       std::string_view key) {
  if (!impl_->current) return false;
  const ControlId id = impl_->makeId(key, {}, picture.get(), style);
  const Rect* place = nullptr;
  const int entry = impl_->layoutButton(id, {}, picture.get(), style, place);
  return impl_->button(place, entry, {}, id, {}, style, picture);
}

void Gui::moveFocus(GuiDirection direction) { impl_->moveFocus(direction); }

void Gui::holdFocus() {
  if (impl_->current && impl_->repaint()) impl_->holderNow = impl_->current;
}

void Gui::pointerOnlyNext() {
  if (impl_->current) impl_->pointerOnlyNextButton = true;
}

void Gui::focusNext() {
  if (impl_->current && impl_->repaint()) impl_->focusNextButton = true;
}

void Gui::showFocus() { impl_->focusShown = true; }

void Gui::stepFocus() { impl_->stepFocus(); }

void Gui::pressFocus() { impl_->pressQueued = true; }

std::size_t Gui::focusTargetCount() const { return impl_->drawnLast.size(); }

std::uint64_t Gui::focusTargetsHash() const {
  std::uint64_t h = kFnv1aStart;
  std::array<char, 24> digits{};
  for (const Focusable& f : impl_->drawnLast) h = hashKey(h, decimal(digits, f.id.hash));
  return h;
}

void Gui::pressFocusWith(std::string_view name) {
  if (impl_->current) impl_->pressButton = name;
}

void Gui::letPressesThrough() {
  if (impl_->current) impl_->claimsPresses = false;
}

std::optional<Rect> Gui::focusRect() const {
  return impl_->focusShown ? impl_->focusAt : std::nullopt;
}

void Gui::drawScreen(Frame& frame) { frame.add(DrawLayer::Gui, drawList_); }

void Gui::guiPasses() {
  Impl& s = *impl_;
  // A copy: the passes must not see the queue change under them.
  const std::vector<PointerEvent> events = engine_.input().pointerEvents();
  if (!events.empty()) s.focusShown = false;  // the pointer took over from the keys
  for (const PointerEvent& pe : events) {
    GuiEvent ev;
    ev.type = eventType(pe.kind);
    ev.screen = {pe.x, pe.y};
    ev.pointerId = pe.fingerId;
    s.lastPointer = pe.fingerId;
    if (ev.type == GuiEvent::Type::PointerDown && s.hot && !s.holderStillDown(pe.fingerId))
      s.hot.reset();
    const bool releasesHot =
        ev.type == GuiEvent::Type::PointerUp && s.hot && pe.fingerId == s.hotPointer;
    s.runPass(ev);
    // Letting go ends the press even when the pressed control did not run in this pass.
    if (releasesHot) s.hot.reset();
  }
  drawList_.clear();
  s.drawnButtons.clear();
  GuiEvent repaint;
  repaint.screen = {engine_.input().pointerX(), engine_.input().pointerY()};
  s.runPass(repaint);
  s.pressQueued = false;  // the press was this repaint's, taken or not
  s.settleFocus();
  s.drawFocus();
}

bool Gui::controlAt(const Vec2& pixel) const {
  return std::any_of(impl_->drawnButtons.begin(), impl_->drawnButtons.end(),
                     [&](const Rect& r) { return r.contains(pixel.x, pixel.y); });
}

void Gui::onObjectDestroyed(Object& object) {
  Impl& s = *impl_;
  for (const auto& c : object.components()) {
    const auto* b = dynamic_cast<const Behaviour*>(c.get());
    if (!b) continue;
    s.depths.erase(b);
    s.lastPlaces.erase(b);
    if (s.hot && s.hot->owner == b) s.hot.reset();
    // The highlight does not wander into whatever comes next (a level's own buttons).
    if (s.focus && s.focus->owner == b) {
      s.focus.reset();
      s.focusAt.reset();
      s.focusShown = false;
    }
    if (s.wanted && s.wanted->owner == b) s.wanted.reset();
    std::erase_if(s.drawnLast, [b](const Focusable& f) { return f.id.owner == b; });
    if (s.holderNow == b) s.holderNow = nullptr;
    if (s.holderLast == b) s.holderLast = nullptr;
  }
}

}  // namespace engine
