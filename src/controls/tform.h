// The window as the desktop has it: a top-level frame whose controls are
// its children.
#pragma once

#include <QWidget>

// A screen reader meets the window as a frame titled with its caption, its
// controls as its children, and each group of tool buttons (those with one
// GroupIndex) as a group of radio buttons of its own (controls/accessibility.h).
class TForm : public QWidget {
  Q_OBJECT

 public:
  explicit TForm(QWidget* parent = nullptr);
};
