// What the end-to-end test needs of a real X server: a private Xvfb, a
// connection that reads windows, their properties and the screen's pixels,
// and a normal close request for a window. Input goes through xdotool (XTest),
// as a user's would.
#pragma once

#include <sys/types.h>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <set>
#include <thread>
#include <vector>

class QProcess;
class QProcessEnvironment;
using Display = struct _XDisplay;
using XWindow = unsigned long;

// Waits until `done()` holds, polling every few milliseconds; false if it
// still does not hold after `limit`.
template <typename F>
bool WaitUntil(F&& done, std::chrono::milliseconds limit = std::chrono::seconds(10));

// An Xvfb server on a display number it picks itself (-displayfd), one
// screen of 1280 x 1024 at 24 bits, no window manager. Stopped with the
// object, and by the kernel if this process dies first.
class XServer {
 public:
  // Starts the server; Display() is empty if it could not be started.
  // Call before any thread exists (it forks).
  XServer();
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // ":N", or empty.
  const QString& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  QString display_;
};

// The word after `option` on the command line, or empty.
QString OptionValue(int argc, char** argv, const char* option);

// Runs `tests` with a private X server where every one of `tools` is on the
// PATH, and gives what they give; gives 77 (reported as skipped), saying
// which is missing, where one is not, and 1 where the server does not start.
// Call before any thread exists: the server is forked.
int WithXServer(std::initializer_list<const char*> tools, const std::function<int(XServer&)>& tests);

// The environment of a program started as a desktop session would start it:
// this one's, `runtimeDir` its runtime directory, Qt's warnings not fatal
// (the tests read what it prints instead), no display chosen yet. A
// sanitized build judges its leaks with the suppressions in the file
// `lsanSuppressions`.
QProcessEnvironment SessionEnvironment(const QString& runtimeDir, const QString& lsanSuppressions);

// Starts `program` with `arguments` in `environment`. The kernel ends it if
// this process dies first. The caller waits for it to start.
void StartProgram(QProcess& process, const QProcessEnvironment& environment, const QString& program,
                  const QStringList& arguments);

// Starts `program` on `server`'s display through the xcb platform, in a
// session environment as above.
void StartProgram(QProcess& process, const XServer& server, const QString& program, const QStringList& arguments,
                  const QString& runtimeDir, const QString& lsanSuppressions);

// A client connection to the server, for reading what the program shows.
class XConnection {
 public:
  explicit XConnection(const QString& display);
  ~XConnection();
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;

  bool Ok() const { return dpy_ != nullptr; }

  // A viewable top-level window titled `title` (WM_NAME), once there is one.
  std::optional<XWindow> FindViewable(const QString& title);
  // A viewable top-level window whose WM_CLASS names `windowClass`.
  std::optional<XWindow> FindViewableOfClass(const QString& windowClass);
  bool Exists(XWindow w);

  // The window's area in root coordinates (no frame without a window manager).
  QRect Geometry(XWindow w);
  // WM_CLASS: instance and class name.
  QStringList WmClass(XWindow w);
  // The side lengths of the pictures the window offers in _NET_WM_ICON; a
  // picture that is not square counts as side 0.
  std::set<int> IconSides(XWindow w);
  // _MOTIF_WM_HINTS: flags, functions, decorations; empty if unset.
  std::vector<unsigned long> MotifHints(XWindow w);
  // WM_NORMAL_HINTS' minimum and maximum size, where set.
  std::optional<QSize> MinSize(XWindow w);
  std::optional<QSize> MaxSize(XWindow w);
  // Whether WM_PROTOCOLS lists WM_DELETE_WINDOW.
  bool TakesDeleteRequests(XWindow w);
  // What a window manager sends when the user closes the window: a
  // WM_PROTOCOLS client message carrying WM_DELETE_WINDOW.
  void RequestClose(XWindow w);

  // The root window's pixels inside `area`, as RGB32.
  QImage Grab(const QRect& area);

 private:
  std::vector<unsigned long> Property(XWindow w, const char* name, unsigned long type);
  // The first viewable top-level window for which `wanted` holds.
  std::optional<XWindow> FindViewableWhere(const std::function<bool(XWindow)>& wanted);

  Display* dpy_ = nullptr;
};

template <typename F>
bool WaitUntil(F&& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
  }
  return true;
}
