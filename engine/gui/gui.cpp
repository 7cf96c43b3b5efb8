// Placeholder until the immediate-mode GUI lands: draws nothing, clicks nothing.
#include "engine/gui/gui.h"

namespace engine {

struct Gui::Impl {
  GuiSkin skin;
};

Gui::Gui(Engine& engine) : impl_(std::make_unique<Impl>()), engine_(engine) {}
Gui::~Gui() = default;
void Gui::setDepth(int) {}
void Gui::setSkin(std::shared_ptr<const GuiSkin>) {}
const GuiSkin& Gui::skin() const { return impl_->skin; }
void Gui::label(const Rect&, std::string_view, const GuiStyle&) {}
bool Gui::button(const Rect&, std::string_view, const GuiStyle&) { return false; }
bool Gui::button(const Rect&, const std::shared_ptr<const Texture>&) { return false; }
bool Gui::button(const Rect&, const std::shared_ptr<const Texture>&, const GuiStyle&) { return false; }
void Gui::drawTexture(const Rect&, const std::shared_ptr<const Texture>&) {}
void Gui::box(const Rect&, std::string_view, const GuiStyle&) {}
void Gui::beginArea(const Rect&) {}
void Gui::endArea() {}
void Gui::beginHorizontal() {}
void Gui::endHorizontal() {}
void Gui::beginVertical() {}
void Gui::endVertical() {}
void Gui::space(float) {}
void Gui::flexibleSpace() {}
void Gui::layoutLabel(std::string_view, const GuiStyle&) {}
bool Gui::layoutButton(std::string_view, const GuiStyle&) { return false; }
bool Gui::layoutButton(const std::shared_ptr<const Texture>&, const GuiStyle&) { return false; }
void Gui::guiPasses() {}

}  // namespace engine
