/*
 * Turns a DialogTemplate into live Qt widgets. The font comes first, because both the controls and
 * the window are measured in dialog units of the font the window has at that moment. buildControls
 * then makes one child widget for each template control and records it by id, so that callers can
 * bind it to a typed pointer. placeWindow sets the title, frame, size and position, and
 * setTabOrder links widgets that already exist.
 */
#include "ui/form_builder.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextEdit>

#include "ui/dialog_units.h"
#include "ui/window_fonts.h"

namespace marlowen {
namespace {

// The "multiline" style decides the class, so a caller must bind such an edit as QTextEdit and the
// others as QLineEdit; bind returns nullptr for the wrong one.
QWidget* makeEdit(const ControlTemplate& control, QWidget& parent) {
  const Qt::Alignment alignment = control.has("center") ? Qt::AlignHCenter : Qt::AlignLeft;
  if (!control.has("multiline")) {
    auto* edit = new QLineEdit(control.text, &parent);
    edit->setFrame(control.has("border"));
    edit->setReadOnly(control.has("readonly"));
    edit->setAlignment(alignment | Qt::AlignVCenter);
    return edit;
  }
  auto* edit = new QTextEdit(&parent);
  edit->setAcceptRichText(false);
  edit->setReadOnly(control.has("readonly"));
  if (!control.has("border")) edit->setFrameShape(QFrame::NoFrame);
  edit->document()->setDefaultTextOption(QTextOption(alignment));
  // A multi-line box wraps its lines unless it has a horizontal scroll bar.
  const bool scrolls = control.has("hscrollbar");
  edit->setLineWrapMode(scrolls ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
  edit->setHorizontalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  // Stays off whether or not the text wraps; only the horizontal bar depends on a style.
  edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  edit->setPlainText(control.text);
  return edit;
}

QWidget* makeControl(const ControlTemplate& control, QWidget& parent) {
  if (control.kind == "button") return new QPushButton(control.text, &parent);
  if (control.kind == "checkbox") return new QCheckBox(control.text, &parent);
  if (control.kind == "radio") return new QRadioButton(control.text, &parent);
  if (control.kind == "group") return new QGroupBox(control.text, &parent);
  if (control.kind == "edit") return makeEdit(control, parent);
  if (control.kind == "progress") {
    auto* bar = new QProgressBar(&parent);
    bar->setTextVisible(false);
    // A new QProgressBar holds a value below its minimum until one is set; this starts it at an
    // ordinary zero-progress value.
    bar->setValue(bar->minimum());
    return bar;
  }
  // A label is what remains when no kind above matched. The parser refuses unknown kinds, so a
  // misspelt one does not end up here.
  auto* label = new QLabel(control.text, &parent);
  label->setAlignment((control.has("center") ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
  label->setWordWrap(!control.has("nowrap"));
  return label;
}

}  // namespace

void applyTemplateFont(QWidget& window, const DialogTemplate& dialog) {
  window.setFont(windowFont(dialog.fontFamily, dialog.fontPointSize));
}

FormControls buildControls(QWidget& parent, const DialogTemplate& dialog) {
  const DialogBaseUnits units = baseUnitsOf(parent.font());
  FormControls controls;
  for (const ControlTemplate& control : dialog.controls) {
    QWidget* widget = makeControl(control, parent);
    QRect place = toPixels(units, control.x, control.y, control.width, control.height);
    // The installed font standing in for the template's may set a one-line
    // label a few pixels wider than the template allows: widen the label
    // rather than cut its last letters off.
    if (control.kind == "label" && control.has("nowrap")) {
      // Only ever widens: a text that fits keeps the template's width, and the left edge does not
      // move.
      place.setWidth(std::max(place.width(), widget->fontMetrics().horizontalAdvance(control.text)));
    }
    widget->setGeometry(place);
    controls.add(control.id, widget);
  }
  return controls;
}

void placeWindow(QWidget& window, const DialogTemplate& dialog, const QWidget* owner, QSize extra) {
  window.setWindowTitle(dialog.caption);
  // CustomizeWindowHint switches off the default frame decorations, so the window gets just those
  // its styles ask for below. windowType keeps a dialog a dialog.
  Qt::WindowFlags flags = window.windowType() | Qt::CustomizeWindowHint;
  if (dialog.has("caption")) flags |= Qt::WindowTitleHint;
  if (dialog.has("sysmenu")) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (dialog.has("minimize")) flags |= Qt::WindowMinimizeButtonHint;
  if (dialog.has("maximize")) flags |= Qt::WindowMaximizeButtonHint;
  // Changing the flags hides a window that is already visible, so place a window before showing
  // it.
  window.setWindowFlags(flags);

  const QRect area = toPixels(baseUnitsOf(window.font()), dialog.x, dialog.y, dialog.width, dialog.height);
  // `extra` is already in pixels and must be added after the conversion.
  const QSize size = area.size() + extra;
  if (dialog.has("sizing")) {
    window.resize(size);
  } else {
    // Sets the minimum and maximum size alike, which is what stops the user from resizing.
    window.setFixedSize(size);
  }
  // Remains (0, 0) if there is neither an owner nor a screen.
  QPoint origin;
  if (owner) {
    origin = owner->mapToGlobal(QPoint(0, 0));
  } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    origin = screen->availableGeometry().topLeft();
  }
  window.move(origin + area.topLeft());
}

void setTabOrder(std::initializer_list<QWidget*> widgets) {
  QWidget* previous = nullptr;
  for (QWidget* widget : widgets) {
    // Links neighbours pair by pair: A, B, C gives A to B, then B to C. The QWidget:: prefix
    // selects Qt's two-widget function instead of this one.
    if (previous) QWidget::setTabOrder(previous, widget);
    previous = widget;
  }
}

}  // namespace marlowen
