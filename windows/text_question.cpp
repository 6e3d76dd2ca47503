/*
 * Asks for one line of text. A handler set through setTextQuestionHandler answers instead of the
 * platform dialog, which lets the question be replaced as a whole.
 */
#include "windows/text_question.h"

#include "platform/cp1250.h"
#include "platform/gui/caption_width.h"

namespace vektrano {
namespace {
// Empty by default, and while it is empty askText shows the dialog.
TextQuestion& handler() {
  static TextQuestion h;
  return h;
}
}  // namespace

std::optional<std::string> askText(QWidget* parent, const std::string& caption,
                                   const std::string& prompt, const std::string& text) {
  if (handler()) return handler()(caption, prompt, text);
  bool ok = false;
  const QString answer = platform::getTextWhole(parent, platform::toQString(caption),
                                                platform::toQString(prompt), platform::toQString(text), &ok);
  // Cancel gives nullopt; OK gives the text, even when it is empty.
  if (!ok) return std::nullopt;
  return platform::fromQString(answer);
}

// Returns the handler it replaces, so the caller can put it back.
TextQuestion setTextQuestionHandler(TextQuestion h) {
  TextQuestion previous = std::move(handler());
  handler() = std::move(h);
  return previous;
}

}  // namespace vektrano
