#pragma once

namespace engine {

class ComponentRegistry;
class Object;
class Template;

/// Adds Panel, Button and Label to the registry. Scene fields (all optional):
///   Panel:  size [w, h], picture, color, background, blocksPointer
///   Button: size, picture, highlightPicture, focusFrame, color, highlightColor, text, textKey,
///   font,
///           fontSize, textColor, highlightTextColor, alignment, wordWrap, shrinkToFit, fitGroup,
///           interactable, highlightEnabled, onClick [{"target": "Manager", "component":
///           "GuiManager", "method": "OnRepeat"}, ...] ("component" optional)
///   Label:  size, text, key, font, fontSize, color, alignment, wordWrap, shrinkToFit, fitGroup
/// A label's key and a button's textKey name words of the string table (engine/assets/strings.h)
/// shown instead of the text, which stays the words when the table has none.
/// Sizes are widget units (1080 to the screen's height); pictures name textures; alignment is
/// a TextAnchor name ("MiddleCenter"). A click binding names a method registered with
/// ComponentRegistry::Entry::method; an unknown object or method fails the load.
void registerWidgetComponents(ComponentRegistry& registry);

/// Copies a template as a child of `parent` (engine.instantiate(t, parent)), then gives the copy
/// no rotation and scale 1 of its own, whatever the template had, so it sits upright at the
/// parent's size; its local position stays the template's. Widgets have no layers, so there is
/// no layer to take from the parent. Returns the copy.
Object& addWidgetChild(Object& parent, const Template& t);

}  // namespace engine
