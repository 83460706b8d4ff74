// The program's entry: the application object, the one window built from its
// definition, and the event loop until that window is closed.
#include <QApplication>
#include <memory>

#include "app_icon.h"
#include "unit1.h"

int main(int, char* argv[]) {
  // The program takes no arguments: the toolkit is given the program's name
  // alone, so options it would read from a command line (-reverse,
  // -qwindowtitle, -style ...) never reach it. Its environment (DISPLAY,
  // QT_QPA_PLATFORM) still applies, as for every client of the desktop.
  // (A program started with no argv[0] at all gets its own name.)
  char name[] = "sketchpad";
  int argc = 1;
  char* args[] = {argv[0] ? argv[0] : name, nullptr};
  QApplication app(argc, args);
  // Every motion the desktop reports must reach the picture: merged motion
  // turns a fast freehand stroke into one straight segment. The attribute is
  // switched on by the application object's constructor, so it is switched
  // off here, after it.
  QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
  // The desktop ties the window to the installed desktop entry and its icon
  // by these: the application name is the X11 window class the entry's
  // StartupWMClass names, the desktop file name the entry itself (Wayland).
  QCoreApplication::setApplicationName(QStringLiteral("sketchpad"));
  QGuiApplication::setDesktopFileName(QStringLiteral("sketchpad"));
  QApplication::setWindowIcon(sketchpad::applicationIcon());

  const auto window = std::make_unique<TForm1>();
  Form1 = window.get();
  window->show();
  // Closing the last window ends the loop with status 0.
  const int status = QApplication::exec();
  Form1 = nullptr;
  return status;
}
