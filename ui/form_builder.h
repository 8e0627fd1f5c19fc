#pragma once

#include <QWidget>
#include <initializer_list>
#include <map>

#include "ui/dialog_template.h"

namespace marlowen {

// The controls made from one template, found by their template ids.
class FormControls {
 public:
  // Records `control` as the one made for template id `id`.
  void add(int id, QWidget* control) { controls_[id] = control; }

  // Binds template control `id`: gives it the object name `name` and returns
  // it as a W. Returns nullptr when the template has no such control or it is
  // not a W. The control belongs to the widget it was made in.
  template <typename W>
  W* bind(int id, const QString& name) const {
    const auto found = controls_.find(id);
    if (found == controls_.end()) return nullptr;
    W* control = qobject_cast<W*>(found->second);
    if (control) control->setObjectName(name);
    return control;
  }

 private:
  std::map<int, QWidget*> controls_;
};

// Gives `window` the template's font, or the installed font closest to it.
// Call it before buildControls, whose dialog units are measured in that font.
void applyTemplateFont(QWidget& window, const DialogTemplate& dialog);

// Makes every control of `dialog` a child of `parent`, in template order:
// the widget of its kind with its initial text and styles, placed in pixels
// converted from its dialog units with the metrics of `parent`'s font. A
// label that does not wrap is widened to its text when that is wider.
FormControls buildControls(QWidget& parent, const DialogTemplate& dialog);

// Gives `window` the template's caption and frame buttons, a client area of
// the template's size plus `extra` pixels (room for a menu bar), and its
// place: relative to the client area of `owner`, or of the screen when there
// is no owner. A window without the "sizing" style keeps its size.
void placeWindow(QWidget& window, const DialogTemplate& dialog, const QWidget* owner,
                 QSize extra = QSize(0, 0));

// Chains the tab order through `widgets` in the order given.
void setTabOrder(std::initializer_list<QWidget*> widgets);

}  // namespace marlowen
