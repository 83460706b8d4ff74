#include "unit1.h"

#include <QFont>
#include <memory>

#include "controls/desktopwindow.h"
#include "controls/mouserouter.h"
#include "controls/tbuttons.h"
#include "controls/tcolorlistbox.h"
#include "controls/timage.h"
#include "controls/tlabel.h"
#include "controls/ttrackbar.h"
#include "graphics/canvas.h"
#include "unit1_testing.h"

// uic names setupUi's parameter after the window, Form1, which is also the
// global holding the main window.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#include "ui_unit1.h"
#pragma GCC diagnostic pop

TForm1* Form1 = nullptr;

namespace {

// The drawing state, shared by the handlers and kept from event to event.
bool Drawing = false;
std::int32_t X0 = 0;
std::int32_t Y0 = 0;
TRezim Rezim = reCiara;
std::unique_ptr<graphics::TBitmap> Bmp;  // the snapshot; lives until the process ends

// The whole picture. Clearing fills this rather than the window's client
// rectangle: a window made smaller than the picture would otherwise leave
// part of the old drawing standing.
graphics::TRect WholePicture(TImage& image) {
  const graphics::TBitmap& picture = image.Picture();
  return {0, 0, picture.Width(), picture.Height()};
}

}  // namespace

// A character height of 15 pixels: the em height, the line height less the
// face's internal leading, which is what Qt's pixel size means; a point size
// would make it depend on the screen's resolution.
QFont WindowFont() {
  QFont font(QStringLiteral("Purisa"));
  font.setPixelSize(15);
  font.setBold(true);
  font.setItalic(true);
  return font;
}

TForm1::TForm1(QWidget* parent) : TForm(parent) {
  Ui::TForm1 ui;
  ui.setupUi(this);
  // uic applies only the size of a top-level window and only point sizes of
  // fonts, so these two come here. setGeometry places the client area; the
  // frame, where a window manager adds one, lies outside it.
  setGeometry(255, 106, 924, 534);
  setFont(WindowFont());
  ColorListBox2 = ui.ColorListBox2;
  guma = ui.guma;
  ColorListBox1 = ui.ColorListBox1;
  Label1 = ui.Label1;
  Label2 = ui.Label2;
  Label3 = ui.Label3;
  pero = ui.pero;
  obdlznik = ui.obdlznik;
  elipsa = ui.elipsa;
  Ciara = ui.Ciara;
  TrackBar1 = ui.TrackBar1;
  TrackBar2 = ui.TrackBar2;
  zmaz = ui.zmaz;
  Image1 = ui.Image1;
  StackControls(*this);
  MouseRouter::Of(*this);
  FormCreate(this);
}

TForm1::~TForm1() = default;

void TForm1::FormCreate(QObject*) {
  graphics::TCanvas& canvas = Image1->Canvas();  // the first request makes the picture
  canvas.Brush.Color = graphics::clBlack;
  canvas.FillRect(WholePicture(*Image1));
  Bmp = std::make_unique<graphics::TBitmap>();
}

void TForm1::Image1MouseDown(QObject*, TMouseButton, TShiftState, int X, int Y) {
  Drawing = true;
  switch (Rezim) {
    case rePero: Image1->Canvas().MoveTo(X, Y); break;
    case reObdlznik:
    case reElipsa:
    case reCiara:
      Bmp->Assign(Image1->Picture());
      X0 = X;
      Y0 = Y;
      break;
  }
}

void TForm1::Image1MouseMove(QObject*, TShiftState, int X, int Y) {
  if (!Drawing) return;
  graphics::TCanvas& canvas = Image1->Canvas();
  switch (Rezim) {
    case rePero: canvas.LineTo(X, Y); break;
    case reObdlznik:
      canvas.Draw(0, 0, *Bmp);
      canvas.Rectangle(X0, Y0, X, Y);
      break;
    case reElipsa:
      canvas.Draw(0, 0, *Bmp);
      canvas.Ellipse(X0, Y0, X, Y);
      break;
    case reCiara:
      // Joins the previous end point to the anchor; the pointer is not used.
      canvas.LineTo(X0, Y0);
      break;
  }
}

void TForm1::Image1MouseUp(QObject*, TMouseButton, TShiftState, int, int) { Drawing = false; }

void TForm1::peroClick(QObject* Sender) {
  if (Sender == pero) {
    Rezim = rePero;
  } else if (Sender == obdlznik) {
    Rezim = reObdlznik;
  } else if (Sender == elipsa) {
    Rezim = reElipsa;
  } else if (Sender == Ciara) {
    Rezim = reCiara;
  }
}

void TForm1::ColorListBox1Click(QObject*) { Image1->Canvas().Pen.Color = ColorListBox1->Selected(); }

void TForm1::ColorListBox2Click(QObject*) { Image1->Canvas().Brush.Color = ColorListBox2->Selected(); }

void TForm1::TrackBar1Change(QObject*) {
  graphics::TCanvas& canvas = Image1->Canvas();
  canvas.Pen.Width = TrackBar1->Position();
  canvas.Pen.Color = graphics::clWhite;
}

void TForm1::gumaClick(QObject*) {
  graphics::TCanvas& canvas = Image1->Canvas();
  canvas.Brush.Color = graphics::clBlack;
  canvas.Pen.Color = graphics::clBlack;
  canvas.Pen.Width = TrackBar2->Position();
}

void TForm1::zmazClick(QObject*) {
  graphics::TCanvas& canvas = Image1->Canvas();
  canvas.Brush.Color = graphics::clBlack;
  canvas.FillRect(WholePicture(*Image1));
}

void ResetDrawingStateForTests() {
  Drawing = false;
  X0 = 0;
  Y0 = 0;
  Rezim = reCiara;
  Bmp.reset();
}

DrawingStateView ReadDrawingStateForTests() { return {Drawing, X0, Y0, Rezim, Bmp.get()}; }
