// The application palette for one test: whatever the test sets, the palette
// it found is restored when the scope ends.
#pragma once

#include <QApplication>
#include <QPalette>

class PaletteScope {
 public:
  PaletteScope() = default;
  // Sets `p` for the time being.
  explicit PaletteScope(const QPalette& p) { QApplication::setPalette(p); }
  ~PaletteScope() { QApplication::setPalette(saved_); }
  PaletteScope(const PaletteScope&) = delete;
  PaletteScope& operator=(const PaletteScope&) = delete;

 private:
  QPalette saved_ = QApplication::palette();
};
