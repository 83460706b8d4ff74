// The window's stored definition (unit1.ui) as the window tests read it: the
// form's class, the window and its controls in the order they are created,
// each with the properties it stores, the classes the control classes extend,
// and the tab order. The event bindings are left out: the binding tests reach
// each handler through real input instead.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

struct StoredWidget {
  QString className;
  QString name;
  // In stored order. Values: <rect> a QRect, <string> a QString, <number> an
  // int, <uInt> a uint, <bool> a bool, <palette> a QPalette in which exactly
  // the stored colours are set (QPalette::isBrushSet).
  std::vector<std::pair<QString, QVariant>> properties;

  // The stored value of `property`; invalid if it is not stored.
  QVariant Property(const QString& property) const;
};

struct StoredDefinition {
  QString formClass;
  StoredWidget window;
  std::vector<StoredWidget> controls;  // in creation order
  QMap<QString, QString> extends;      // control class -> the class it extends
  QStringList tabStops;

  const StoredWidget* Control(const QString& name) const;
};

// The definition in the file at `path`. Empty, with the reason in `error`, if
// the file cannot be read, is not well formed, or stores something this
// reader does not know (a kind of value, nested controls, a layout): a test
// reading it then fails instead of skipping what it cannot compare.
std::optional<StoredDefinition> ReadStoredDefinition(const QString& path, QString* error);
