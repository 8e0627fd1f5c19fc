#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace marlowen {

// One control of a dialog template. Positions and sizes are dialog units.
struct ControlTemplate {
  int id = 0;
  QString kind;  // button, label, edit, checkbox, radio, group or progress
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  QString text;
  QStringList styles;

  bool has(const QString& style) const { return styles.contains(style); }
};

// A form or dialog as data: caption, font, place and size in dialog units of
// that font (the size is the client area), window styles and controls in
// creation order.
struct DialogTemplate {
  QString name;
  QString caption;
  QString fontFamily;
  int fontPointSize = 8;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  QStringList styles;
  std::vector<ControlTemplate> controls;

  bool has(const QString& style) const { return styles.contains(style); }
  // The control with template id `id`, or nullptr. The pointer lives as long
  // as the template.
  const ControlTemplate* control(int id) const;
};

// A menu bar whose entries act directly.
struct MenuEntry {
  int id = 0;
  QString text;
};
struct MenuTemplate {
  QString name;
  std::vector<MenuEntry> entries;

  // The entry with id `id`, or nullptr; lives as long as the template.
  const MenuEntry* entry(int id) const;
};

// Every template of the program, looked up by name.
struct ResourceSet {
  std::vector<DialogTemplate> dialogs;
  std::vector<MenuTemplate> menus;

  // The named template, or nullptr; lives as long as the set.
  const DialogTemplate* dialog(const QString& name) const;
  const MenuTemplate* menu(const QString& name) const;
};

// Reads templates written in the text format described at the top of
// resources/templates.txt. Returns nothing and puts "line N: what" into
// `problem` at the first line it cannot read.
std::optional<ResourceSet> parseResources(const QString& text, QString& problem);

// The templates built into the program (resources/templates.txt). An empty
// set if they cannot be read, so that no window can be made from them.
const ResourceSet& builtInResources();

}  // namespace marlowen
