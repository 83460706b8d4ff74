#include "controls/pinnedstyle.h"

#include <QApplication>
#include <QStyleFactory>

namespace {

// A fresh instance of the application's style for the proxy to own (it
// deletes its base); null leaves the proxy to pick the desktop's.
QStyle* ApplicationStyleCopy() {
  const QStyle* app = QApplication::style();
  return app ? QStyleFactory::create(app->name()) : nullptr;
}

}  // namespace

PinnedStyle::PinnedStyle(std::initializer_list<std::pair<StyleHint, int>> pins)
    : QProxyStyle(ApplicationStyleCopy()), pins_(pins) {}

int PinnedStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                           QStyleHintReturn* returnData) const {
  for (const auto& [pinned, value] : pins_)
    if (pinned == hint) return value;
  return QProxyStyle::styleHint(hint, option, widget, returnData);
}
