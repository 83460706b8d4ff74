// A label that sizes itself to its text, its top-left corner staying put.
#pragma once

#include <QLabel>

class TLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TLabel(QWidget* parent = nullptr);

 protected:
  // Sizes to the text when the label is polished (before it is first shown)
  // and whenever its font changes.
  bool event(QEvent* e) override;
};
