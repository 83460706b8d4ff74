// A control's own copy of the application's style with some of the style's
// habits pinned, so that the control behaves the same under every style the
// application may have.
#pragma once

#include <QProxyStyle>
#include <initializer_list>
#include <utility>
#include <vector>

class PinnedStyle : public QProxyStyle {
 public:
  // Each pin: a style hint and the value it always has. Draws and measures
  // as a fresh instance of the application's style (or, where the factory
  // cannot make that style by name, the desktop's).
  explicit PinnedStyle(std::initializer_list<std::pair<StyleHint, int>> pins);

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override;

 private:
  std::vector<std::pair<StyleHint, int>> pins_;
};
