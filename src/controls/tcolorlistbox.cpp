#include "controls/tcolorlistbox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QStyledItemDelegate>
#include <QWheelEvent>
#include <algorithm>
#include <memory>

#include "controls/accessibility.h"
#include "controls/desktopcolors.h"
#include "controls/mouserouter.h"
#include "controls/pinnedstyle.h"

namespace {

constexpr int kColorRole = Qt::UserRole;

QColor ToQColor(graphics::TColor c) { return QColor::fromRgb(DesktopPixel(c)); }

// Paints a row: background (highlight when selected), the swatch outlined in
// black, the caption 36 pixels in, vertically centred, inside the row's
// outermost ring, the focus frame on the current row while the list has the
// focus. Rows are as high as the style's item size hint for the caption in
// the list's font (QStyledItemDelegate::sizeHint), so the font decides and
// nothing is tuned by hand.
class ColorRowDelegate : public QStyledItemDelegate {
 public:
  explicit ColorRowDelegate(TColorListBox* list) : QStyledItemDelegate(list), list_(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QRect row = option.rect;
    painter->save();
    const QColor background = selected ? ToQColor(graphics::clHighlight) : ToQColor(list_->Color());
    painter->fillRect(row, background);
    const QRect swatch(row.left() + 3, row.top() + 3, list_->SwatchWidth(), std::max(row.height() - 6, 0));
    // The outline as fills, not a pen's stroke: a stroke centres on the
    // pixel edge and at a scale above 1 spills half outside the box.
    painter->fillRect(swatch, Qt::black);
    painter->fillRect(swatch.adjusted(1, 1, -1, -1), ToQColor(index.data(kColorRole).toUInt()));
    painter->setPen(selected ? ToQColor(graphics::clHighlightText) : ToQColor(graphics::clWindowText));
    // A caption too long for the row stops short of its outermost ring,
    // where the focus frame must show on the background alone.
    painter->setClipRect(row.adjusted(1, 1, -1, -1));
    painter->drawText(row.adjusted(36, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      index.data(Qt::DisplayRole).toString());
    painter->setClipping(false);
    if (option.state.testFlag(QStyle::State_HasFocus)) {
      // The focus frame: every other pixel of the row's outermost ring, in
      // whichever of black and white shows on the row's background. Drawn
      // pixel by pixel so that nothing else of the row changes.
      painter->setPen(Qt::NoPen);
      const QColor ink = qGray(background.rgb()) >= 128 ? Qt::black : Qt::white;
      auto dot = [&](int x, int y) {
        if ((x - row.left() + y - row.top()) % 2 == 0) painter->fillRect(x, y, 1, 1, ink);
      };
      for (int x = row.left(); x <= row.right(); ++x) {
        dot(x, row.top());
        if (row.bottom() != row.top()) dot(x, row.bottom());
      }
      for (int y = row.top() + 1; y < row.bottom(); ++y) {
        dot(row.left(), y);
        if (row.right() != row.left()) dot(row.right(), y);
      }
    }
    painter->restore();
  }

 private:
  TColorListBox* list_;
};

// The list's scroll bar: Qt's, held only by the left button, its held press
// ended at the left release also while other buttons are down (Qt's bar
// would go on stepping until they are up) and when the window's router says
// its left capture is lost without that release. A left press beside the
// handle pages (the style's jump there pinned off), and a held one pages on
// only towards the pointer: Qt's bar would page on to the end (or, with the
// style's stop, jump there within two pages of it), so each page it takes
// is held back unless the pointer lies on the page area pressed, beyond the
// handle, and the page leaves the handle short of the pointer or under it.
// Qt's repeat goes on meanwhile, so paging resumes when the pointer moves
// on beyond the handle, or the list scrolls back.
class ListScrollBar : public QScrollBar {
 public:
  explicit ListScrollBar(QWidget* parent)
      : QScrollBar(Qt::Vertical, parent),
        style_(std::make_unique<PinnedStyle>(std::initializer_list<std::pair<QStyle::StyleHint, int>>{
            {QStyle::SH_ScrollBar_LeftClickAbsolutePosition, 0},
            {QStyle::SH_Slider_StopMouseOverSlider, 0},
        })) {
    setStyle(style_.get());
    // Called with the page already taken in the position but not yet in
    // the value: setting the position back holds it back.
    connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
      if ((action == SliderPageStepAdd || action == SliderPageStepSub) && !PageReaches(value(), sliderPosition()))
        setSliderPosition(value());
    });
  }
  // The widget refers to its style until QWidget's own destructor has run.
  ~ListScrollBar() override { setStyle(nullptr); }
  ListScrollBar(const ListScrollBar&) = delete;
  ListScrollBar& operator=(const ListScrollBar&) = delete;

  void SetRepeatDelays(int firstMs, int nextMs) {
    firstDelayMs_ = firstMs;
    nextDelayMs_ = nextMs;
  }

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    // Other buttons do nothing, not even stop a held repeat.
    e->accept();
    if (e->button() != Qt::LeftButton) return;
    pointer_ = e->position().toPoint();
    QStyleOptionSlider option;
    initStyleOption(&option);
    pressed_ = style()->hitTestComplexControl(QStyle::CC_ScrollBar, &option, pointer_, this);
    QScrollBar::mousePressEvent(e);
    if (repeatAction() != SliderNoAction) setRepeatAction(repeatAction(), firstDelayMs_, nextDelayMs_);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    pointer_ = e->position().toPoint();
    const SliderAction before = repeatAction();
    QScrollBar::mouseMoveEvent(e);
    // Back on the part pressed, Qt's bar steps at once and repeats.
    if (before == SliderNoAction && repeatAction() != SliderNoAction)
      setRepeatAction(repeatAction(), nextDelayMs_, nextDelayMs_);
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    QScrollBar::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton) EndPress();
  }
  bool event(QEvent* e) override {
    if (e->type() != MouseRouter::LeftCaptureLost()) return QScrollBar::event(e);
    EndPress();
    return true;
  }

 private:
  QRect Part(int value, QStyle::SubControl part) const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.sliderPosition = option.sliderValue = value;
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, part, this);
  }
  // Whether a page from `from` to `to` goes towards the pointer and leaves
  // the handle short of it or under it.
  bool PageReaches(int from, int to) const {
    if (pressed_ != QStyle::SC_ScrollBarAddPage && pressed_ != QStyle::SC_ScrollBarSubPage) return true;
    if (!Part(from, pressed_).contains(pointer_)) return false;
    const QRect handle = Part(to, QStyle::SC_ScrollBarSlider);
    return pressed_ == QStyle::SC_ScrollBarAddPage ? handle.top() <= pointer_.y() : handle.bottom() >= pointer_.y();
  }
  // Qt's bar ends its press at a release with no button held.
  void EndPress() {
    pressed_ = QStyle::SC_None;
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(), QPointF(), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QScrollBar::mouseReleaseEvent(&up);
  }

  std::unique_ptr<QStyle> style_;
  QStyle::SubControl pressed_ = QStyle::SC_None;  // the part a left press holds
  QPoint pointer_;                                // where the pointer is
  int firstDelayMs_ = 500, nextDelayMs_ = 50;     // Qt's own
};

}  // namespace

TColorListBox::TColorListBox(QWidget* parent) : QListWidget(parent) {
  UseControlsAccessibility();
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSortingEnabled(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBar(new ListScrollBar(this));
  // Qt's scroll bar offers a menu of its own (in English) on a right click;
  // the window has no menus.
  verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
  setItemDelegate(new ColorRowDelegate(this));
  for (const graphics::NamedColor& nc : graphics::NamedColors()) {
    auto* item = new QListWidgetItem(QString::fromLatin1(nc.name.data(), qsizetype(nc.name.size())), this);
    item->setData(kColorRole, uint(nc.value));
  }
  setSelected(selected_);
  ApplyColor();
}

graphics::TColor TColorListBox::Selected() const {
  const int i = ItemIndex();
  return i < 0 ? selected_ : item(i)->data(kColorRole).toUInt();
}

int TColorListBox::ItemIndex() const {
  const QList<QListWidgetItem*> items = selectedItems();
  return items.isEmpty() ? -1 : row(items.front());
}

int TColorListBox::FocusIndex() const { return std::max(currentRow(), 0); }

void TColorListBox::setSelected(graphics::TColor c) {
  selected_ = c;
  for (int i = 0; i < count(); ++i) {
    if (item(i)->data(kColorRole).toUInt() == c) {
      setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
      return;
    }
  }
  // Nothing highlighted: the frame waits on the first entry (Qt's list would
  // put it on the first row in view when the list next takes the focus).
  clearSelection();
  setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

void TColorListBox::SetRepeatDelays(int firstMs, int nextMs) {
  static_cast<ListScrollBar*>(verticalScrollBar())->SetRepeatDelays(std::max(firstMs, 0), std::max(nextMs, 0));
}

void TColorListBox::setColor(graphics::TColor c) {
  color_ = c;
  ApplyColor();
}

void TColorListBox::setSwatchWidth(int w) {
  swatchWidth_ = std::max(w, 0);
  viewport()->update();
}

void TColorListBox::ApplyColor() {
  QPalette p = palette();
  p.setColor(QPalette::Base, ToQColor(color_));
  setPalette(p);
  viewport()->update();
}

bool TColorListBox::event(QEvent* e) {
  switch (e->type()) {
    // Desktop colours follow the palette: repaint in the new colours.
    case QEvent::ApplicationPaletteChange: ApplyColor(); break;
    // The list's holds end when its window's router says so.
    case QEvent::Show: MouseRouter::Of(*window()); break;
    default: break;
  }
  return QListWidget::event(e);
}

bool TColorListBox::viewportEvent(QEvent* e) {
  // The left press on the rows is over, its release gone elsewhere.
  if (e->type() != MouseRouter::LeftCaptureLost()) return QListWidget::viewportEvent(e);
  tracking_ = false;
  clickOnRelease_ = false;
  return true;
}

// Qt's list keeps its current row (the frame) apart from the selection (the
// highlight), moves them apart on Ctrl+arrows and at a press on the entry
// already selected, and re-selects at the release: the list does its own
// picking so that the two never part.

void TColorListBox::Pick(int row) {
  if (row < 0 || row >= count()) return;
  const int before = ItemIndex();
  // Qt's view scrolls a new current row into view; a row picked by the
  // mouse would then move from under the pointer (a partly shown one onto
  // the next row, which the next move would pick, and so on). The keys
  // scroll themselves.
  const bool autoScroll = hasAutoScroll();
  setAutoScroll(false);
  setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
  setAutoScroll(autoScroll);
  ClickIfChanged(before);
}

void TColorListBox::ClickIfChanged(int before) {
  if (ItemIndex() == before) return;
  clickOnRelease_ = false;
  emit OnClick(this);
}

void TColorListBox::TrackTo(QPoint p) {
  const int row = RowAt(p);
  if (row != ItemIndex()) Pick(row);
}

int TColorListBox::RowAt(QPoint p) const {
  if (!viewport()->rect().contains(p)) return -1;
  const QModelIndex index = indexAt(p);
  return index.isValid() ? index.row() : -1;
}

int TColorListBox::PageRows() const {
  const int rowHeight = count() > 0 ? sizeHintForRow(0) : 0;
  return rowHeight > 0 ? std::max(viewport()->height() / rowHeight - 1, 1) : 1;
}

void TColorListBox::Press(QMouseEvent* e) {
  e->accept();
  // Only the left button picks.
  if (e->button() != Qt::LeftButton) return;
  tracking_ = true;
  clickOnRelease_ = true;
  Pick(RowAt(e->position().toPoint()));
}

void TColorListBox::mousePressEvent(QMouseEvent* e) { Press(e); }

// Qt hands a widget the second press of a double click as the double click.
void TColorListBox::mouseDoubleClickEvent(QMouseEvent* e) { Press(e); }

void TColorListBox::mouseMoveEvent(QMouseEvent* e) {
  e->accept();
  if (tracking_) TrackTo(e->position().toPoint());
}

void TColorListBox::mouseReleaseEvent(QMouseEvent* e) {
  e->accept();
  if (e->button() != Qt::LeftButton || !tracking_) return;
  tracking_ = false;
  const bool click = clickOnRelease_ && viewport()->rect().contains(e->position().toPoint());
  clickOnRelease_ = false;
  if (click) emit OnClick(this);
}

void TColorListBox::keyPressEvent(QKeyEvent* e) {
  const int frame = FocusIndex();
  int row = frame;
  switch (e->key()) {
    case Qt::Key_Up: row = frame - 1; break;
    case Qt::Key_Down: row = frame + 1; break;
    case Qt::Key_PageUp: row = frame - PageRows(); break;
    case Qt::Key_PageDown: row = frame + PageRows(); break;
    case Qt::Key_Home: row = 0; break;
    case Qt::Key_End: row = count() - 1; break;
    case Qt::Key_Space:
    case Qt::Key_Select: break;
    case Qt::Key_Left:
    case Qt::Key_Right: e->accept(); return;
    default: {
      // Typing a caption's first letters: Qt's search (keyboardSearch)
      // highlights the entry and puts the frame on it (selectionCommand), as
      // a pick would.
      const int before = ItemIndex();
      QListWidget::keyPressEvent(e);
      ClickIfChanged(before);
      return;
    }
  }
  e->accept();
  PickAsKeysDo(row);
}

void TColorListBox::PickAsKeysDo(int row) {
  Pick(std::clamp(row, 0, count() - 1));
  scrollToItem(item(FocusIndex()));
}

void TColorListBox::keyboardSearch(const QString& search) {
  QListWidget::keyboardSearch(search);
  // Qt scrolls only to a new current entry; a search that lands on the entry
  // already framed must bring it into view too.
  scrollToItem(item(FocusIndex()));
}

void TColorListBox::wheelEvent(QWheelEvent* e) {
  QListWidget::wheelEvent(e);
  if (tracking_) TrackTo(e->position().toPoint());
}

QItemSelectionModel::SelectionFlags TColorListBox::selectionCommand(const QModelIndex& index,
                                                                    const QEvent* event) const {
  // The user picks entries but never clears the highlight: a press or drag
  // off the entries, a release outside the list, Ctrl+click and Ctrl+Space
  // would all clear it in Qt's list.
  if (!index.isValid()) return QItemSelectionModel::NoUpdate;
  QItemSelectionModel::SelectionFlags flags = QListWidget::selectionCommand(index, event);
  if (flags.testFlag(QItemSelectionModel::Deselect) || flags.testFlag(QItemSelectionModel::Toggle))
    flags = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
  return flags;
}
