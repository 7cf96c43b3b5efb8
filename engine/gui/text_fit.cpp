/*
 * Works out the pixel size for each text command, measuring through the caller's callback. A first
 * pass fits each text alone and notes the smallest size per fit group; a second lowers members to
 * it, so it must wait until the whole list is seen. Results share the list's indices, with 0 for
 * other commands.
 */
#include "engine/gui/text_fit.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine {

int fittedTextPixels(const DrawCommand& c, const TextExtent& extent) {
  const int pixels = static_cast<int>(std::lround(c.fontPixels));
  if (!c.shrinkToFit || c.text.empty() || pixels < 2) return pixels;
  const float w = c.rect.width, h = c.rect.height;
  // At least 1, since 0 is what unwrapped text passes.
  const int wrap = c.wordWrap ? std::max(1, static_cast<int>(std::floor(w))) : 0;
  // By the width a line overflows, a step at a time for wrapped text.
  const float room = w - 0.5f * static_cast<float>(pixels);
  int size = pixels;
  Vec2 drawn = extent(c, size, wrap);
  while (size > pixels / 2) {
    const bool wide = !c.wordWrap && drawn.x > room;
    const bool tall = c.wordWrap && drawn.y > h + 0.5f;
    if (!wide && !tall) break;
    // At size 40 and width 200, room is 180: a line measuring 240 drops to 40 * 180 / 240 = 30.
    const int smaller =
        wide && drawn.x > 0
            ? static_cast<int>(std::floor(static_cast<float>(size) * room / drawn.x))
            : size * 9 / 10;
    // Losing at least one pixel per turn ends the loop; half size is the floor, even if text still
    // overflows.
    size = std::max(pixels / 2, std::min(size - 1, smaller));
    drawn = extent(c, size, wrap);
  }
  return size;
}

std::vector<int> fittedTextSizes(const DrawList& list, const TextExtent& extent) {
  std::vector<int> sizes(list.commands.size(), 0);
  std::map<std::string, int, std::less<>> groups;  // the smallest size in each group
  for (std::size_t i = 0; i < list.commands.size(); ++i) {
    const DrawCommand& c = list.commands[i];
    if (c.kind != DrawCommand::Kind::Text) continue;
    sizes[i] = fittedTextPixels(c, extent);
    // An empty text must not pull its group down.
    if (c.fitGroup.empty() || c.text.empty()) continue;
    const auto [it, fresh] = groups.try_emplace(c.fitGroup, sizes[i]);
    if (!fresh) it->second = std::min(it->second, sizes[i]);
  }
  if (groups.empty()) return sizes;
  for (std::size_t i = 0; i < list.commands.size(); ++i) {
    const DrawCommand& c = list.commands[i];
    if (c.kind != DrawCommand::Kind::Text || c.fitGroup.empty()) continue;
    if (const auto it = groups.find(c.fitGroup); it != groups.end())
      sizes[i] = std::min(sizes[i], it->second);
  }
  return sizes;
}

}  // namespace engine
