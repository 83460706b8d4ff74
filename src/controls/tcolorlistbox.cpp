#include "controls/tcolorlistbox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>

#include "controls/desktopcolors.h"

namespace {

constexpr int kColorRole = Qt::UserRole;

QColor ToQColor(graphics::TColor c) { return QColor::fromRgb(DesktopPixel(c)); }

// Paints a row: background (highlight when selected), the swatch outlined in
// black, the caption 36 pixels in, vertically centred, the style's focus
// frame on the current row while the list has the focus. Rows are as high as
// the style's item size hint for the caption in the list's font
// (QStyledItemDelegate::sizeHint), so the font decides and nothing is tuned by
// hand.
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
    painter->fillRect(swatch, ToQColor(index.data(kColorRole).toUInt()));
    painter->setPen(Qt::black);
    painter->drawRect(swatch.adjusted(0, 0, -1, -1));
    painter->setPen(selected ? ToQColor(graphics::clHighlightText) : ToQColor(graphics::clWindowText));
    painter->drawText(row.adjusted(36, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::DisplayRole).toString());
    painter->restore();
    if (option.state.testFlag(QStyle::State_HasFocus)) {
      // The style decides what the frame looks like. Marked as an item moved
      // to by the keyboard, as Qt's own item views mark theirs: styles that
      // hide focus frames until the keyboard is used would otherwise never
      // show it on a list row.
      QStyleOptionFocusRect focus;
      focus.QStyleOption::operator=(option);  // state, rect, palette; keeps the option's own type
      focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
      focus.backgroundColor = background;
      const QWidget* widget = option.widget;
      QStyle* style = widget ? widget->style() : QApplication::style();
      style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
  }

 private:
  TColorListBox* list_;
};

}  // namespace

TColorListBox::TColorListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSortingEnabled(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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

void TColorListBox::setSelected(graphics::TColor c) {
  selected_ = c;
  for (int i = 0; i < count(); ++i) {
    if (item(i)->data(kColorRole).toUInt() == c) {
      setCurrentRow(i, QItemSelectionModel::ClearAndSelect);
      return;
    }
  }
  clearSelection();
  setCurrentItem(nullptr);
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
  // Desktop colours follow the palette: repaint in the new colours.
  if (e->type() == QEvent::ApplicationPaletteChange) ApplyColor();
  return QListWidget::event(e);
}

template <typename F>
void TColorListBox::TrackUserChange(F&& handle) {
  const int before = ItemIndex();
  handle();
  if (ItemIndex() != before) {
    clickChanged_ = true;
    emit OnClick(this);
  }
}

void TColorListBox::mousePressEvent(QMouseEvent* e) {
  // Only the left button picks an entry.
  if (e->button() != Qt::LeftButton) {
    e->accept();
    return;
  }
  clickChanged_ = false;
  TrackUserChange([&] { QListWidget::mousePressEvent(e); });
}

void TColorListBox::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    e->accept();
    return;
  }
  clickChanged_ = false;
  TrackUserChange([&] { QListWidget::mouseDoubleClickEvent(e); });
}

void TColorListBox::mouseMoveEvent(QMouseEvent* e) {
  if (!(e->buttons() & Qt::LeftButton)) {
    QListWidget::mouseMoveEvent(e);
    return;
  }
  TrackUserChange([&] { QListWidget::mouseMoveEvent(e); });
}

void TColorListBox::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    e->accept();
    return;
  }
  TrackUserChange([&] { QListWidget::mouseReleaseEvent(e); });
  if (!clickChanged_ && viewport()->rect().contains(e->position().toPoint())) emit OnClick(this);
  clickChanged_ = false;
}

void TColorListBox::keyPressEvent(QKeyEvent* e) {
  TrackUserChange([&] { QListWidget::keyPressEvent(e); });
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
