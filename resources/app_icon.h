#pragma once
// The program's window icon, assembled from the PNGs compiled into the
// sketchpad_resources library (resources.qrc, prefix /icons).

#include <QIcon>
#include <QSize>
#include <QString>

namespace sketchpad {

/// Returns the application icon holding one pixmap for each size it was drawn
/// in (16, 32, 48, 64, 128 and 256 px), so that the window system picks a
/// drawn size instead of Qt scaling one. Requires the calling program to link
/// `sketchpad_resources`; without it every pixmap of the icon is null.
/// Needs a QGuiApplication before the icon's pixmaps are drawn.
inline QIcon applicationIcon() {
  QIcon icon;
  for (const int side : {16, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/icons/sketchpad-%1.png").arg(side), QSize(side, side));
  return icon;
}

}  // namespace sketchpad
