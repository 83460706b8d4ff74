/*
 * Turns a Qt Designer form file into a StoredDefinition in one forward pass over its XML. Each
 * nested reading method starts with the reader on an element's start tag and must leave it on that
 * element's end tag, because the caller's loop takes the next end tag it meets for its own. A
 * fault anywhere puts the XML reader into its error state, in which no further element is found,
 * so the methods simply run out and Read discards the partial result.
 */
#include "stored_definition.h"

#include <QColor>
#include <QFile>
#include <QMetaEnum>
#include <QPalette>
#include <QRect>
#include <QXmlStreamReader>

namespace {

// Reads the document. The first fault is kept as the XML reader's own error
// (raiseError), which ends every loop of the reading at once.
class Reader {
 public:
  // The XML reader keeps the pointer, so the file must be open already and outlive this object.
  explicit Reader(QFile& file) : xml_(&file) {}

  std::optional<StoredDefinition> Read(QString* error) {
    StoredDefinition d;
    if (xml_.readNextStartElement() && xml_.name() == u"ui") {
      ReadUi(d);
    } else {
      Fail("no <ui> element");
    }
    // Catches malformed XML as well as the faults raised through Fail.
    if (xml_.hasError()) {
      *error = QStringLiteral("line %1: %2").arg(xml_.lineNumber()).arg(xml_.errorString());
      return std::nullopt;
    }
    return d;
  }

 private:
  void Fail(const QString& why) {
    // Reading goes on briefly after a fault and may call Fail again, for instance when Int gets
    // the empty text of a failed read. The check keeps the first message.
    if (!xml_.hasError()) xml_.raiseError(why);
  }

  int Int(const QString& text) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok) Fail("not a whole number: " + text);
    return v;
  }

  // The current element's children, each a whole number named in `names`.
  QMap<QString, int> Numbers(const QStringList& names) {
    QMap<QString, int> numbers;
    // Copied, because name() is a view of the current token and changes as the reader moves to the
    // children.
    const QString element = xml_.name().toString();
    while (xml_.readNextStartElement()) {
      const QString part = xml_.name().toString();
      if (!names.contains(part)) Fail("<" + part + "> in <" + element + ">");
      // A repeated part overwrites the earlier one. A part that is absent gets no entry, and the
      // callers' value() then yields 0.
      numbers[part] = Int(xml_.readElementText());
    }
    return numbers;
  }

  void ReadUi(StoredDefinition& d) {
    bool window = false;
    while (xml_.readNextStartElement()) {
      const QStringView name = xml_.name();
      if (name == u"class") {
        d.formClass = xml_.readElementText();
      } else if (name == u"widget" && !window) {
        window = true;
        // Only the first widget is the window; a second one at this level falls through to the
        // last branch and fails.
        d.window = ReadWidget(&d.controls);
      } else if (name == u"customwidgets") {
        ReadCustomWidgets(d);
      } else if (name == u"tabstops") {
        while (xml_.readNextStartElement()) {
          if (xml_.name() != u"tabstop") Fail("<" + xml_.name().toString() + "> in <tabstops>");
          d.tabStops << xml_.readElementText();
        }
      } else if (name == u"connections") {
        xml_.skipCurrentElement();
      } else {
        Fail("<" + name.toString() + "> is not read");
      }
    }
    if (!window) Fail("no window");
  }

  void ReadCustomWidgets(StoredDefinition& d) {
    while (xml_.readNextStartElement()) {
      QString cls, extends;
      while (xml_.readNextStartElement()) {
        if (xml_.name() == u"class") {
          cls = xml_.readElementText();
        } else if (xml_.name() == u"extends") {
          extends = xml_.readElementText();
        } else {
          xml_.skipCurrentElement();  // the header, for the compiler
        }
      }
      // Stored after the inner loop, so <class> and <extends> may come in either order.
      d.extends[cls] = extends;
    }
  }

  // A widget; its own widgets go to `children` (the window's controls), and
  // a widget given none may have none.
  StoredWidget ReadWidget(std::vector<StoredWidget>* children) {
    StoredWidget w;
    w.className = xml_.attributes().value("class").toString();
    w.name = xml_.attributes().value("name").toString();
    while (xml_.readNextStartElement()) {
      if (xml_.name() == u"property") {
        // The name has to be taken before ReadValue moves the reader off the <property> tag and
        // its attributes.
        const QString name = xml_.attributes().value("name").toString();
        w.properties.emplace_back(name, ReadValue());
      } else if (xml_.name() == u"widget" && children) {
        // Passing nullptr makes a widget inside a control end in the branch below as a fault.
        children->push_back(ReadWidget(nullptr));
      } else {
        Fail("<" + xml_.name().toString() + "> in widget " + w.name);
        xml_.skipCurrentElement();
      }
    }
    return w;
  }

  // The one value inside a <property>, read up to the property's end.
  QVariant ReadValue() {
    if (!xml_.readNextStartElement()) {
      Fail("a property without a value");
      return {};
    }
    const QStringView kind = xml_.name();
    QVariant v;
    if (kind == u"rect") {
      const QMap<QString, int> n = Numbers({"x", "y", "width", "height"});
      v = QRect(n.value("x"), n.value("y"), n.value("width"), n.value("height"));
    } else if (kind == u"string") {
      v = xml_.readElementText();
    } else if (kind == u"number") {
      v = Int(xml_.readElementText());
    } else if (kind == u"uInt") {
      const QString text = xml_.readElementText();
      bool ok = false;
      // Takes values up to 4294967295, where a <number> ends at 2147483647; a negative number
      // fails.
      v = text.toUInt(&ok);
      if (!ok) Fail("not an unsigned number: " + text);
    } else if (kind == u"bool") {
      const QString text = xml_.readElementText();
      if (text != "true" && text != "false") Fail("not a truth value: " + text);
      v = text == "true";
    } else if (kind == u"palette") {
      v = ReadPalette();
    } else {
      Fail("<" + kind.toString() + "> values are not read");
      xml_.skipCurrentElement();
    }
    // Besides refusing a second value, this call moves the reader onto </property>. Without it
    // ReadWidget's loop would meet that end tag, take it for the widget's own and drop the
    // remaining properties.
    if (xml_.readNextStartElement()) Fail("a property with more than one value");
    return v;
  }

  QPalette ReadPalette() {
    // A default palette has no brush marked as set; setColor marks just the group and role it is
    // given.
    QPalette p;
    const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
    while (xml_.readNextStartElement()) {
      const QStringView group = xml_.name();
      // NColorGroups stands for an unknown group.
      const QPalette::ColorGroup g = group == u"active"     ? QPalette::Active
                                     : group == u"inactive" ? QPalette::Inactive
                                     : group == u"disabled" ? QPalette::Disabled
                                                            : QPalette::NColorGroups;
      if (g == QPalette::NColorGroups) Fail("<" + group.toString() + "> in <palette>");
      while (xml_.readNextStartElement()) {
        bool known = false;
        const int role = roles.keyToValue(xml_.attributes().value("role").toLatin1().constData(), &known);
        if (xml_.name() != u"colorrole" || !known) Fail("not a colour role");
        if (!xml_.readNextStartElement() || xml_.name() != u"brush" ||
            xml_.attributes().value("brushstyle") != u"SolidPattern") {
          Fail("a colour role without a solid brush");
        }
        // ReadColor stops at </color>. The two skips then close the enclosing elements, so that
        // the loop goes on to the next role instead of ending at </brush>.
        const QColor c = ReadColor();
        xml_.skipCurrentElement();  // </brush>
        xml_.skipCurrentElement();  // </colorrole>
        // Fail does not leave the loop body, so this test keeps an unknown group or role out of
        // setColor.
        if (g != QPalette::NColorGroups && known) p.setColor(g, QPalette::ColorRole(role), c);
      }
    }
    return p;
  }

  QColor ReadColor() {
    if (!xml_.readNextStartElement() || xml_.name() != u"color") {
      Fail("a brush without a colour");
      return {};
    }
    // Read before Numbers moves on from the <color> tag. A colour without the attribute is opaque.
    const int alpha = xml_.attributes().hasAttribute("alpha") ? Int(xml_.attributes().value("alpha").toString()) : 255;
    const QMap<QString, int> n = Numbers({"red", "green", "blue"});
    return QColor(n.value("red"), n.value("green"), n.value("blue"), alpha);
  }

  QXmlStreamReader xml_;
};

}  // namespace

QVariant StoredWidget::Property(const QString& property) const {
  for (const auto& [n, v] : properties)
    if (n == property) return v;
  return {};
}

// The pointer leads into `controls`, so it lasts only while the definition exists and that vector
// is unchanged. The first control of the name is returned, or null if there is none.
const StoredWidget* StoredDefinition::Control(const QString& name) const {
  for (const StoredWidget& c : controls)
    if (c.name == name) return &c;
  return nullptr;
}

std::optional<StoredDefinition> ReadStoredDefinition(const QString& path, QString* error) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    *error = path + ": " + file.errorString();
    return std::nullopt;
  }
  return Reader(file).Read(error);
}
