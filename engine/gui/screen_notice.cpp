#include "engine/gui/screen_notice.h"

#include <algorithm>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/draw/frame.h"
#include "engine/gui/style.h"

namespace engine {
namespace {

/// Lines the text takes when wrapped at `perLine` characters (a word longer than a line, such
/// as a folder's path, is broken). A guess of the renderer's wrap that errs on the long side.
int wrappedLines(std::string_view text, std::size_t perLine) {
  perLine = std::max<std::size_t>(perLine, 1);
  int lines = 1;
  std::size_t used = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    std::size_t word = end - at;
    if (used > 0 && used + 1 + word > perLine) {
      ++lines;
      used = 0;
    }
    while (word > perLine) {
      ++lines;
      word -= perLine;
    }
    used += (used > 0 ? 1 : 0) + word;
    at = end + 1;
  }
  return lines;
}

}  // namespace

void ScreenNotice::show(std::string text, float seconds) {
  text_ = std::move(text);
  until_ = engine_.time().unscaledTime + seconds;
}

bool ScreenNotice::showing() const {
  return !text_.empty() && engine_.time().unscaledTime < until_;
}

void ScreenNotice::drawScreen(Frame& frame) { frame.add(DrawLayer::Notice, drawList_); }

void ScreenNotice::guiPasses() {
  drawList_.clear();
  if (!showing()) return;
  // Sized by the screen's height, so it reads the same at 1280x720 as at 1920x1080; a band
  // across the top of the screen, as tall as the wrapped message (a file's path and the reason)
  // needs.
  const auto width = static_cast<float>(engine_.platform().viewport.width);
  const auto height = static_cast<float>(engine_.platform().viewport.height);
  const float letters = std::max(14.0f, height * 0.03f);
  const float margin = letters * 0.6f;
  const float textWidth = width * 0.92f - 2 * margin;
  // Bold letters run about 0.62 of their size wide on average.
  const auto perLine = static_cast<std::size_t>(std::max(textWidth / (letters * 0.62f), 1.0f));
  const auto lines = static_cast<float>(wrappedLines(text_, perLine));
  const Rect band{width * 0.04f, height * 0.02f, width * 0.92f,
                  (lines + 0.5f) * letters * 1.2f + 2 * margin};

  DrawCommand& back = drawList_.add(DrawCommand::Kind::FillRect);
  back.rect = band;
  back.color = {0.08f, 0.02f, 0.1f, 0.88f};

  DrawCommand& line = drawList_.add(DrawCommand::Kind::Text);
  line.rect = {band.x + margin, band.y + margin, band.width - 2 * margin, band.height - 2 * margin};
  line.text = text_;
  line.font = GuiStyle::kDefaultFont;
  line.fontPixels = letters;
  line.alignment = TextAnchor::MiddleCenter;
  line.wordWrap = true;
  line.color = {1, 0.92f, 0.6f, 1};
}

}  // namespace engine
