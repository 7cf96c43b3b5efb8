#include "engine/draw/text_fit.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {

int fittedTextPixels(const DrawCommand& c, const TextExtent& extent) {
  const int pixels = static_cast<int>(std::lround(c.fontPixels));
  if (!c.shrinkToFit || c.text.empty() || pixels < 2) return pixels;
  const int least = c.minFontPixels > 0
                        ? std::clamp(static_cast<int>(std::lround(c.minFontPixels)), 1, pixels)
                        : pixels / 2;
  const float w = c.rect.width, h = c.rect.height;
  const int wrap = c.wordWrap ? std::max(1, static_cast<int>(std::floor(w))) : 0;
  // By the width a line overflows, a step at a time for wrapped text.
  const float room = w - 0.5f * static_cast<float>(pixels);
  int size = pixels;
  Vec2 drawn = extent(c, size, wrap);
  while (size > least) {
    const bool wide = !c.wordWrap && drawn.x > room;
    const bool tall = c.wordWrap && drawn.y > h + 0.5f;
    if (!wide && !tall) break;
    const int smaller =
        wide && drawn.x > 0
            ? static_cast<int>(std::floor(static_cast<float>(size) * room / drawn.x))
            : size * 9 / 10;
    size = std::max(least, std::min(size - 1, smaller));
    drawn = extent(c, size, wrap);
  }
  return size;
}

void scaleText(DrawCommand& c, float scale) {
  if (c.kind != DrawCommand::Kind::Text || scale == 1) return;
  const float own = c.fontPixels;
  float grown = own * scale;
  const bool oneLine = !c.wordWrap && c.text.find('\n') == std::string::npos;
  if (oneLine && c.rect.height > 0)
    grown = std::min(grown, std::max(own, c.rect.height / kLineHeight));
  c.fontPixels = grown;
  if (!c.shrinkToFit) return;
  c.minFontPixels = own / 2;
  // A centred line on a wide button keeps more air at its ends as it grows: the button's round
  // ends were drawn for the text at its own size. (A small button's sign keeps its room.)
  const bool centred = static_cast<int>(c.alignment) % 3 == 1;
  if (oneLine && centred && c.rect.width >= 4 * grown) {
    const float inset = grown - own;
    c.rect.x += inset;
    c.rect.width -= 2 * inset;
  }
}

void fittedTextSizes(const DrawList& list, const TextExtent& extent, std::vector<int>& sizes) {
  const auto& commands = list.commands;
  sizes.assign(commands.size(), 0);
  bool grouped = false;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const DrawCommand& c = commands[i];
    if (c.kind != DrawCommand::Kind::Text) continue;
    sizes[i] = fittedTextPixels(c, extent);
    grouped = grouped || !c.fitGroup.empty();
  }
  if (!grouped) return;
  // A group is a handful of texts: each looks for the others. Sizes already lowered to their
  // group's smallest leave that smallest as it is.
  const auto inGroup = [](const DrawCommand& c, const std::string& group) {
    return c.kind == DrawCommand::Kind::Text && !c.text.empty() && c.fitGroup == group;
  };
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const DrawCommand& c = commands[i];
    if (c.kind != DrawCommand::Kind::Text || c.fitGroup.empty()) continue;
    for (std::size_t j = 0; j < commands.size(); ++j)
      if (inGroup(commands[j], c.fitGroup)) sizes[i] = std::min(sizes[i], sizes[j]);
  }
}

std::vector<int> fittedTextSizes(const DrawList& list, const TextExtent& extent) {
  std::vector<int> sizes;
  fittedTextSizes(list, extent, sizes);
  return sizes;
}

}  // namespace engine
