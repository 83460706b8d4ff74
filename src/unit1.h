// The sketch pad's window: its controls and the handlers of their events.
// The drawing state the handlers share (Drawing, X0, Y0, Rezim, Bmp) lives in
// unit1.cpp, not in the window.
#pragma once

#include <cstdint>

#include "controls/mousetypes.h"
#include "controls/tform.h"

class TButton;
class TColorListBox;
class TImage;
class TLabel;
class TSpeedButton;
class TTrackBar;

// The current tool, kept as a 32-bit value.
enum TRezim : std::int32_t { reCiara, reObdlznik, reElipsa, rePero };

class TForm1 : public TForm {
  Q_OBJECT

 public:
  // Builds the window from its definition (unit1.ui): titled "Form1", its
  // client area 924 x 534 at (255, 106), background RGB(241, 205, 221),
  // font Purisa 15 px bold italic for every control; the controls in their stored order
  // with their stored settings and accessible names, the tab order zmaz,
  // ColorListBox2, ColorListBox1, TrackBar1, guma, TrackBar2, their events
  // bound to the handlers below by name; the controls stacked and the mouse
  // routed among them as the desktop does (controls/desktopwindow.h,
  // controls/mouserouter.h), and presented to screen readers as what they
  // are (controls/accessibility.h); then runs FormCreate. The window is not shown;
  // when it is, zmaz has the focus.
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The controls, owned by the window.
  TColorListBox* ColorListBox2 = nullptr;
  TButton* guma = nullptr;
  TColorListBox* ColorListBox1 = nullptr;
  TLabel* Label1 = nullptr;
  TLabel* Label2 = nullptr;
  TLabel* Label3 = nullptr;
  TSpeedButton* pero = nullptr;
  TSpeedButton* obdlznik = nullptr;
  TSpeedButton* elipsa = nullptr;
  TSpeedButton* Ciara = nullptr;
  TTrackBar* TrackBar1 = nullptr;
  TTrackBar* TrackBar2 = nullptr;
  TButton* zmaz = nullptr;
  TImage* Image1 = nullptr;

 public slots:
  // Makes the picture (black, whole) with a black brush, and an empty Bmp.
  void FormCreate(QObject* Sender);

  // Mouse on the picture: a press starts a drag (any button), moves draw by
  // the tool while the drag lasts, a release ends it.
  void Image1MouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image1MouseMove(QObject* Sender, TShiftState Shift, int X, int Y);
  void Image1MouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

  // Tool buttons: the tool of the button that sent the click.
  void peroClick(QObject* Sender);
  // Pen colour from ColorListBox1, brush colour from ColorListBox2.
  void ColorListBox1Click(QObject* Sender);
  void ColorListBox2Click(QObject* Sender);
  // Pen width from TrackBar1, and a white pen.
  void TrackBar1Change(QObject* Sender);
  // Eraser: black brush, black pen of TrackBar2's width.
  void gumaClick(QObject* Sender);
  // Clear: black brush, the whole picture black.
  void zmazClick(QObject* Sender);
};

// The main window, set by the entry while the program runs.
extern TForm1* Form1;

// The window's font, which every control inherits: Purisa, bold italic, with
// a character height of 15 pixels.
QFont WindowFont();
