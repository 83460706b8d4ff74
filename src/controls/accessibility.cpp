/*
 * Supplies the accessibility tree that Qt hands to assistive technology for the form and its
 * controls. A factory picks a node class from the control's class name, and each node reads its
 * control's state at the moment it is asked, so little is stored beyond ids. Tool-button groups
 * and colour-list entries have no QObject of their own, so the form's and the list's nodes create
 * theirs on demand, register them with Qt, keep the ids and delete them in their destructors.
 * Downward links (child) and upward links (parent) are computed separately and must agree, above
 * all for grouped buttons.
 */
#include "controls/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <map>
#include <vector>

#include "controls/tbuttons.h"
#include "controls/tcolorlistbox.h"
#include "controls/tform.h"
#include "controls/timage.h"
#include "controls/ttrackbar.h"

namespace {

// The control's accessible name, else the caption it shows.
QString NameOr(const QAccessibleWidget& a, QAccessible::Text t, const QString& caption) {
  // The qualified call skips virtual dispatch. The callers are themselves overrides of text(), so
  // a plain a.text(t) would come straight back here and recurse without end.
  const QString text = a.QAccessibleWidget::text(t);
  if (t != QAccessible::Name || !text.isEmpty()) return text;
  // Mnemonic marks are for the eye only: "&Fill" becomes "Fill". The copy is needed because
  // remove() edits the string in place.
  return QString(caption).remove(QLatin1Char('&'));
}

// The window's tool buttons of a group, in the order of its children.
std::vector<TSpeedButton*> GroupOf(const QWidget& window, int groupIndex) {
  std::vector<TSpeedButton*> members;
  for (QObject* child : window.children()) {
    auto* b = qobject_cast<TSpeedButton*>(child);
    // Index 0 means ungrouped, so asking for group 0 gives an empty result even when the window
    // has ungrouped buttons.
    if (b && b->GroupIndex() == groupIndex && groupIndex != 0) members.push_back(b);
  }
  return members;
}

// A group of tool buttons: a node of the window's own, with no object
// behind it.
class ToolGroupAccessible : public QAccessibleInterface {
 public:
  // The node keeps the window and the index rather than a list of buttons, so membership is worked
  // out again at each question and follows later regrouping.
  ToolGroupAccessible(QWidget* window, int groupIndex) : window_(window), groupIndex_(groupIndex) {}

  // The node turns invalid when the window is gone or when its last button moves to another group.
  bool isValid() const override { return window_ && !GroupOf(*window_, groupIndex_).empty(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return window_ ? window_->windowHandle() : nullptr; }
  QAccessibleInterface* childAt(int x, int y) const override {
    for (int i = 0; i < childCount(); ++i)
      if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y)) return c;
    return nullptr;
  }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(window_); }
  QAccessibleInterface* child(int index) const override {
    const std::vector<TSpeedButton*> members = Members();
    if (index < 0 || index >= int(members.size())) return nullptr;
    return QAccessible::queryAccessibleInterface(members[std::size_t(index)]);
  }
  int childCount() const override { return int(Members().size()); }
  // Matches on the button behind the interface, not on the interface pointer. The result is a
  // position among the group's members, not among the window's children.
  int indexOfChild(const QAccessibleInterface* child) const override {
    const std::vector<TSpeedButton*> members = Members();
    for (std::size_t i = 0; i < members.size(); ++i)
      if (child && child->object() == members[i]) return int(i);
    return -1;
  }
  QString text(QAccessible::Text) const override { return QString(); }
  void setText(QAccessible::Text, const QString&) override {}
  // Starts from a null rectangle, which a union ignores, so the result is the box around the
  // buttons' screen rectangles and stays null for a group with no members.
  QRect rect() const override {
    QRect r;
    for (int i = 0; i < childCount(); ++i) r |= child(i)->rect();
    return r;
  }
  QAccessible::Role role() const override { return QAccessible::Grouping; }
  QAccessible::State state() const override { return {}; }

 private:
  std::vector<TSpeedButton*> Members() const {
    return window_ ? GroupOf(*window_, groupIndex_) : std::vector<TSpeedButton*>();
  }

  // Clears itself when the window is destroyed, which is what the null checks above rely on.
  QPointer<QWidget> window_;
  int groupIndex_;
};

// The window: a frame; each group of tool buttons in the place of its first
// button.
class FormAccessible : public QAccessibleWidget {
 public:
  explicit FormAccessible(QWidget* w) : QAccessibleWidget(w, QAccessible::Window) {}
  // Qt drops a node along with its QObject, but group nodes have none, so they would stay
  // registered if they were not deleted here.
  ~FormAccessible() override {
    for (const auto& [key, id] : groups_) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override { return int(Children().size()); }
  QAccessibleInterface* child(int index) const override {
    const std::vector<QAccessibleInterface*> children = Children();
    return index >= 0 && index < int(children.size()) ? children[std::size_t(index)] : nullptr;
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const std::vector<QAccessibleInterface*> children = Children();
    for (std::size_t i = 0; i < children.size(); ++i)
      if (children[i] == child) return int(i);
    return -1;
  }

  // The node of a tool button's group.
  QAccessibleInterface* Group(int groupIndex) const {
    // Each index gets one node, made at the first request and found by id afterwards. Handing out
    // the same pointer every time matters, because indexOfChild compares pointers with a freshly
    // built list.
    auto it = groups_.find(groupIndex);
    if (it == groups_.end()) {
      const QAccessible::Id id =
          QAccessible::registerAccessibleInterface(new ToolGroupAccessible(widget(), groupIndex));
      it = groups_.emplace(groupIndex, id).first;
    }
    return QAccessible::accessibleInterface(it->second);
  }

 private:
  // Children with group indexes 1, 1, 0, 2, 1 give four entries: the node of group 1, the
  // ungrouped button, the node of group 2, and nothing for the repeated 1s; a list box after them
  // would be the fourth.
  std::vector<QAccessibleInterface*> Children() const {
    std::vector<QAccessibleInterface*> out;
    std::vector<int> seen;
    for (QObject* o : widget()->children()) {
      auto* w = qobject_cast<QWidget*>(o);
      // Child widgets that are windows in their own right, such as dialogs, are not part of this
      // window's content.
      if (!w || w->isWindow()) continue;
      auto* tool = qobject_cast<TSpeedButton*>(w);
      if (tool && tool->GroupIndex() != 0) {
        // Later buttons of a group already listed are reached through its node; listing them here
        // too would put them in the tree twice.
        if (std::find(seen.begin(), seen.end(), tool->GroupIndex()) != seen.end()) continue;
        seen.push_back(tool->GroupIndex());
        out.push_back(Group(tool->GroupIndex()));
        continue;
      }
      if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w)) out.push_back(a);
    }
    return out;
  }

  // Mutable because const queries fill it in on first use.
  mutable std::map<int, QAccessible::Id> groups_;  // by GroupIndex
};

class ToolButtonAccessible : public QAccessibleWidget {
 public:
  explicit ToolButtonAccessible(TSpeedButton* b) : QAccessibleWidget(b) {}

  // Asked anew: the stored definition groups a button after making it.
  QAccessible::Role role() const override {
    return Button()->GroupIndex() != 0 ? QAccessible::RadioButton : QAccessible::CheckBox;
  }
  QAccessibleInterface* parent() const override {
    // Mirrors FormAccessible::Children: a grouped button is listed under its group's node, so it
    // must name that node as its parent, or walking up and then down the tree would not lead back
    // to it. If the parent's node is not a FormAccessible, the ordinary parent is used.
    if (Button()->GroupIndex() != 0)
      if (auto* form = dynamic_cast<FormAccessible*>(QAccessibleWidget::parent()))
        return form->Group(Button()->GroupIndex());
    return QAccessibleWidget::parent();
  }
  QString text(QAccessible::Text t) const override { return NameOr(*this, t, Button()->text()); }
  // Held by the mouse, a button that is up still looks up: it says so too.
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = true;
    s.checked = Button()->Down();
    return s;
  }
  QStringList actionNames() const override { return {pressAction(), toggleAction()}; }
  // Both names perform the same click, so toggling takes the same path as pressing. Other names do
  // nothing.
  void doAction(const QString& name) override {
    if (name == pressAction() || name == toggleAction()) Button()->Click();
  }

 private:
  // The cast is unchecked; it holds because the factory makes this node only for a TSpeedButton.
  TSpeedButton* Button() const { return static_cast<TSpeedButton*>(widget()); }
};

class PushButtonAccessible : public QAccessibleWidget {
 public:
  explicit PushButtonAccessible(TButton* b) : QAccessibleWidget(b, QAccessible::PushButton) {}

  QString text(QAccessible::Text t) const override { return NameOr(*this, t, Button()->text()); }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.pressed = Button()->isDown();
    return s;
  }
  // Press comes first, then whatever the base offers; doAction splits the names the same way,
  // passing all but press to the base.
  QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }
  void doAction(const QString& name) override {
    if (name == pressAction()) {
      Button()->Click();
    } else {
      QAccessibleWidget::doAction(name);
    }
  }

 private:
  TButton* Button() const { return static_cast<TButton*>(widget()); }
};

class SliderAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit SliderAccessible(TTrackBar* b) : QAccessibleWidget(b, QAccessible::Slider) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Value) return QString::number(Bar()->Position());
    return QAccessibleWidget::text(t);
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    // The cast must come before the conversion to void*: the value interface is the second base
    // and lies at a different address from the object's start, so returning plain this would give
    // callers a wrong pointer.
    if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }
  QVariant currentValue() const override { return Bar()->Position(); }
  // A value that does not convert to a number arrives as 0.
  void setCurrentValue(const QVariant& value) override { Bar()->UserMoveTo(value.toInt()); }
  QVariant maximumValue() const override { return Bar()->maximum(); }
  QVariant minimumValue() const override { return Bar()->minimum(); }
  QVariant minimumStepSize() const override { return Bar()->singleStep(); }

 private:
  TTrackBar* Bar() const { return static_cast<TTrackBar*>(widget()); }
};

// An entry of a colour list: a node with no object behind it.
class ListItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  // Bound to a row number, not to an entry: if the list's contents change, the node describes
  // whatever then stands in that row.
  ListItemAccessible(TColorListBox* list, int row) : list_(list), row_(row) {}

  bool isValid() const override { return list_ && row_ < list_->count(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return list_ ? list_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(list_.data()); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name && isValid() ? list_->item(row_)->text() : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect r = list_->visualItemRect(list_->item(row_));
    // visualItemRect answers in viewport coordinates, while accessibility rectangles are in screen
    // coordinates.
    return {list_->viewport()->mapToGlobal(r.topLeft()), r.size()};
  }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) return s;
    s.selectable = s.focusable = true;
    s.selected = list_->ItemIndex() == row_;
    // The frame shows only while the list has the focus.
    s.focused = list_->hasFocus() && list_->FocusIndex() == row_;
    const QRect r = list_->visualItemRect(list_->item(row_));
    // A partly visible row counts as on screen. In a viewport 100 pixels high, a row starting at y
    // 95 still intersects it, and one starting at 100 is offscreen.
    s.offscreen = !list_->viewport()->rect().intersects(r);
    return s;
  }
  void* interface_cast(QAccessible::InterfaceType t) override {
    return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }
  QStringList actionNames() const override { return {toggleAction()}; }
  void doAction(const QString& name) override {
    if (name == toggleAction() && isValid()) list_->PickAsKeysDo(row_);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<TColorListBox> list_;
  int row_;
};

// A colour list: its entries are its children (Qt's list view reports
// their focus and selection by row).
class ListAccessible : public QAccessibleWidget {
 public:
  explicit ListAccessible(TColorListBox* l) : QAccessibleWidget(l, QAccessible::List) {}
  ~ListAccessible() override {
    for (const QAccessible::Id id : items_) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override { return List()->count(); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= List()->count()) return nullptr;
    // Grows with the list and never shrinks, so ids already given out keep their rows. From 16 to
    // 20 entries it gains four zeros; after the list gets shorter, the range check above hides the
    // surplus nodes.
    if (items_.size() < std::size_t(List()->count())) items_.resize(std::size_t(List()->count()), 0);
    QAccessible::Id& id = items_[std::size_t(index)];
    if (id == 0) id = QAccessible::registerAccessibleInterface(new ListItemAccessible(List(), index));
    return QAccessible::accessibleInterface(id);
  }
  // Searches only nodes already made and creates none: an interface that child() has not handed
  // out cannot be one of this list's entries.
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (items_[i] != 0 && QAccessible::accessibleInterface(items_[i]) == child) return int(i);
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // A point below the last entry gives an invalid index and so no child.
    const QModelIndex index = List()->indexAt(List()->viewport()->mapFromGlobal(QPoint(x, y)));
    return index.isValid() ? child(index.row()) : nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    // A focus index outside the rows, such as -1, comes back as null through child()'s range
    // check.
    return List()->hasFocus() ? child(List()->FocusIndex()) : nullptr;
  }

 private:
  TColorListBox* List() const { return static_cast<TColorListBox*>(widget()); }

  mutable std::vector<QAccessible::Id> items_;  // 0 until asked for
};

// Qt asks with the object's own class name first and then with those of its base classes, so
// classes derived from these controls are matched too. Null means no opinion, and Qt goes on to
// its other sources. The names must match the classes' meta-object names exactly.
QAccessibleInterface* ControlsFactory(const QString& className, QObject* object) {
  auto* w = qobject_cast<QWidget*>(object);
  if (!w) return nullptr;
  if (className == QLatin1String("TForm")) return new FormAccessible(w);
  if (className == QLatin1String("TImage")) return new QAccessibleWidget(w, QAccessible::Graphic);
  if (className == QLatin1String("TSpeedButton")) return new ToolButtonAccessible(static_cast<TSpeedButton*>(w));
  if (className == QLatin1String("TButton")) return new PushButtonAccessible(static_cast<TButton*>(w));
  if (className == QLatin1String("TTrackBar")) return new SliderAccessible(static_cast<TTrackBar*>(w));
  if (className == QLatin1String("TColorListBox")) return new ListAccessible(static_cast<TColorListBox*>(w));
  return nullptr;
}

}  // namespace

// Call it before anything asks for a control's node: Qt caches one interface per object, so a node
// made earlier by its default factory would stay in use.
void UseControlsAccessibility() {
  // The initialiser of a function's static runs once, so further calls do nothing.
  static const bool installed = [] {
    QAccessible::installFactory(&ControlsFactory);
    return true;
  }();
  (void)installed;
}
