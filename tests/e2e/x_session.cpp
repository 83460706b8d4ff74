/*
 * Gives an end-to-end test a private Xvfb server, starts programs on it and reads back what they
 * show. WithXServer looks for the tools, starts the server and hands it to the tests; StartProgram
 * passes the display name to a program through its environment. A separate client connection then
 * finds windows among the root's direct children, and their ids go into the calls that read
 * properties and geometry or ask for a close. Those calls hand dpy_ to Xlib unchecked, so Ok() has
 * to hold before the first of them.
 */
#include "x_session.h"

#include <QProcess>
#include <QStandardPaths>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// Xlib defines Bool and friends as macros, which Qt's headers refuse to follow.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

QString OptionValue(int argc, char** argv, const char* option) {
  // The loop stops one word early so that argv[i + 1] is an argument: an option standing last
  // gives an empty result, and of repeated options the first wins.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == option) return QString::fromLocal8Bit(argv[i + 1]);
  return {};
}

int WithXServer(std::initializer_list<const char*> tools, const std::function<int(XServer&)>& tests) {
  for (const char* tool : tools) {
    if (QStandardPaths::findExecutable(tool).isEmpty()) {
      std::cout << "SKIPPED: " << tool << " is not installed (scripts/test.sh installs it)\n";
      return 77;
    }
  }
  XServer server;
  if (server.Display().isEmpty()) {
    std::cerr << "Xvfb did not start\n";
    return 1;
  }
  return tests(server);
}

QProcessEnvironment SessionEnvironment(const QString& runtimeDir, const QString& lsanSuppressions) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* display : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(display);
  env.insert("XDG_RUNTIME_DIR", runtimeDir);
  env.remove("QT_FATAL_WARNINGS");
  // A sanitized build reports leaks at exit, also those of the libraries
  // under Qt; only ours count. The full unwinder, as the fast one stops at
  // the first library built without frame pointers, short of the frames that
  // name whose leak it is.
  env.insert("LSAN_OPTIONS", "suppressions=" + lsanSuppressions + ":print_suppressions=0:fast_unwind_on_malloc=0");
  return env;
}

void StartProgram(QProcess& process, const QProcessEnvironment& environment, const QString& program,
                  const QStringList& arguments) {
  process.setProcessEnvironment(environment);
  process.setProgram(program);
  process.setArguments(arguments);
  process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
  process.start();
}

void StartProgram(QProcess& process, const XServer& server, const QString& program, const QStringList& arguments,
                  const QString& runtimeDir, const QString& lsanSuppressions) {
  QProcessEnvironment env = SessionEnvironment(runtimeDir, lsanSuppressions);
  env.insert("DISPLAY", server.Display());
  env.insert("QT_QPA_PLATFORM", "xcb");
  StartProgram(process, env, program, arguments);
}

XServer::XServer() {
  int fds[2];
  // Without a pipe pid_ stays -1 and display_ empty, so the destructor has nothing to stop.
  if (pipe(fds) != 0) return;
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    // The server must not outlive the test, whatever ends it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent died before prctl took effect, no signal would come any more; a changed parent
    // id shows that case.
    if (getppid() != parent) _exit(1);
    close(fds[0]);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDOUT_FILENO);
    dup2(quiet, STDERR_FILENO);
    const std::string fd = std::to_string(fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset",
           static_cast<char*>(nullptr));
    // Reached only when exec fails. _exit skips the exit handlers and buffered output copied from
    // the parent, and closing the write end gives the parent's read its end of file.
    _exit(127);
  }
  // The parent's own write end must go first: while it is open, the read below would block forever
  // if the server exited without writing.
  close(fds[1]);
  if (pid_ < 0) {
    close(fds[0]);
    return;
  }
  // The server writes its display number once it accepts connections.
  std::string number;
  // Bytes are collected up to the newline, so a server that writes 5 gives ":5"; end of file with
  // no digit leaves display_ empty.
  char c = 0;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  if (!number.empty()) display_ = QStringLiteral(":") + QString::fromStdString(number);
}

XServer::~XServer() {
  // Besides the case of no child, this keeps kill() from seeing -1 or 0, which address whole
  // groups of processes.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

XConnection::XConnection(const QString& display) : dpy_(XOpenDisplay(display.toLocal8Bit().constData())) {}

XConnection::~XConnection() {
  if (dpy_) XCloseDisplay(dpy_);
}

// Looks at the root's direct children, which Xlib lists from the bottom of the stack up, so the
// lowest match wins. A match ends the loop through its condition and not by a return, as the list
// still has to be freed.
std::optional<XWindow> XConnection::FindViewableWhere(const std::function<bool(XWindow)>& wanted) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  std::optional<XWindow> found;
  if (!XQueryTree(dpy_, DefaultRootWindow(dpy_), &root, &parent, &children, &count)) return found;
  for (unsigned int i = 0; i < count && !found; ++i) {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(dpy_, children[i], &attributes) || attributes.map_state != IsViewable) continue;
    if (wanted(children[i])) found = children[i];
  }
  if (children) XFree(children);
  return found;
}

std::optional<XWindow> XConnection::FindViewable(const QString& title) {
  return FindViewableWhere([&](XWindow w) {
    char* name = nullptr;
    if (!XFetchName(dpy_, w, &name) || !name) return false;
    const bool match = QString::fromUtf8(name) == title;
    XFree(name);
    return match;
  });
}

std::optional<XWindow> XConnection::FindViewableOfClass(const QString& windowClass) {
  // value(1) is the class name; for a window without WM_CLASS the list is empty, and value() then
  // gives a default string where an index would be out of range.
  return FindViewableWhere([&](XWindow w) { return WmClass(w).value(1) == windowClass; });
}

// Unmapped windows count here, unlike in FindViewableWhere; a window nested in another does not.
bool XConnection::Exists(XWindow w) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  bool exists = false;
  if (XQueryTree(dpy_, DefaultRootWindow(dpy_), &root, &parent, &children, &count)) {
    for (unsigned int i = 0; i < count; ++i) exists = exists || children[i] == w;
  }
  if (children) XFree(children);
  return exists;
}

QRect XConnection::Geometry(XWindow w) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(dpy_, w, &attributes)) return {};
  int x = 0;
  int y = 0;
  Window child = 0;
  // attributes.x and y are relative to the parent, so the window's own origin is translated to the
  // root instead.
  XTranslateCoordinates(dpy_, w, DefaultRootWindow(dpy_), 0, 0, &x, &y, &child);
  return {x, y, attributes.width, attributes.height};
}

// Reads in rounds of up to 65536 items, with offset counted in 32-bit units. For 100000 items the
// first round takes 65536 and leaves 137856 bytes in after; the second starts at 65536, takes
// 34464 and ends the loop. An unset property comes back with format 0 and gives an empty vector.
std::vector<unsigned long> XConnection::Property(XWindow w, const char* name, unsigned long type) {
  std::vector<unsigned long> values;
  const Atom atom = XInternAtom(dpy_, name, False);
  long offset = 0;
  for (;;) {
    Atom actualType = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy_, w, atom, offset, 1 << 16, False, type, &actualType, &format, &count, &after, &data) !=
            Success ||
        format != 32) {
      if (data) XFree(data);
      return values;
    }
    // Xlib hands 32-bit items as longs.
    const auto* items = reinterpret_cast<const unsigned long*>(data);
    values.insert(values.end(), items, items + count);
    offset += static_cast<long>(count);
    XFree(data);
    if (after == 0) return values;
  }
}

QStringList XConnection::WmClass(XWindow w) {
  XClassHint hint{};
  QStringList names;
  if (XGetClassHint(dpy_, w, &hint)) {
    names << QString::fromLocal8Bit(hint.res_name) << QString::fromLocal8Bit(hint.res_class);
    XFree(hint.res_name);
    XFree(hint.res_class);
  }
  return names;
}

std::set<int> XConnection::IconSides(XWindow w) {
  const std::vector<unsigned long> data = Property(w, "_NET_WM_ICON", XA_CARDINAL);
  std::set<int> sides;
  // Width, height, then width * height pixels, picture after picture.
  for (std::size_t i = 0; i + 2 <= data.size();) {
    const unsigned long width = data[i];
    const unsigned long height = data[i + 1];
    // Ends the walk on a header with an implausible size. Within these bounds i grows by at least
    // 3 a round; a 16 x 16 picture at 0 puts the next header at 2 + 256 = 258.
    if (width == 0 || height == 0 || width > 4096 || height > 4096) break;
    sides.insert(width == height ? int(width) : 0);
    i += 2 + width * height;
  }
  return sides;
}

std::vector<unsigned long> XConnection::MotifHints(XWindow w) {
  std::vector<unsigned long> hints = Property(w, "_MOTIF_WM_HINTS", AnyPropertyType);
  if (hints.size() > 3) hints.resize(3);
  return hints;
}

std::optional<QSize> XConnection::MinSize(XWindow w) {
  XSizeHints hints{};
  long supplied = 0;
  if (!XGetWMNormalHints(dpy_, w, &hints, &supplied) || !(hints.flags & PMinSize)) return std::nullopt;
  return QSize(hints.min_width, hints.min_height);
}

std::optional<QSize> XConnection::MaxSize(XWindow w) {
  XSizeHints hints{};
  long supplied = 0;
  if (!XGetWMNormalHints(dpy_, w, &hints, &supplied) || !(hints.flags & PMaxSize)) return std::nullopt;
  return QSize(hints.max_width, hints.max_height);
}

bool XConnection::TakesDeleteRequests(XWindow w) {
  Atom* protocols = nullptr;
  int count = 0;
  bool takes = false;
  const Atom deleteWindow = XInternAtom(dpy_, "WM_DELETE_WINDOW", False);
  if (XGetWMProtocols(dpy_, w, &protocols, &count)) {
    for (int i = 0; i < count; ++i) takes = takes || protocols[i] == deleteWindow;
    XFree(protocols);
  }
  return takes;
}

void XConnection::RequestClose(XWindow w) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = w;
  event.xclient.message_type = XInternAtom(dpy_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the server delivers the event to the client that created the window,
  // whatever events it selected.
  XSendEvent(dpy_, w, False, NoEventMask, &event);
  // Waits until the server has handled the request, not until the program has reacted to it.
  XSync(dpy_, False);
}

QImage XConnection::Grab(const QRect& area) {
  XImage* shot = XGetImage(dpy_, DefaultRootWindow(dpy_), area.x(), area.y(), unsigned(area.width()),
                           unsigned(area.height()), AllPlanes, ZPixmap);
  QImage image(area.size(), QImage::Format_RGB32);
  if (!shot) {
    image.fill(Qt::magenta);
    return image;
  }
  // A 24-bit TrueColor screen: red, green and blue in the pixel's bytes 2, 1, 0.
  for (int y = 0; y < area.height(); ++y)
    for (int x = 0; x < area.width(); ++x)
      image.setPixel(x, y, 0xFF000000u | static_cast<std::uint32_t>(XGetPixel(shot, x, y) & 0xFFFFFFu));
  XDestroyImage(shot);
  return image;
}
