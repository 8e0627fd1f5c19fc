/*
 * Turns line-based text into dialog and menu templates that can be looked up by name or number.
 * The parser works as a small state machine: at the top level a line opens a dialog or a menu, and
 * the following lines go to that open template until "end" moves it into the set. The first
 * problem stops the whole parse and is reported with its line number, so the caller gets either a
 * complete set or none. The built-in set is parsed once, on first use, and then shared.
 */
#include "ui/dialog_template.h"

#include <QFile>

namespace marlowen {
namespace {

// These lists are the whole vocabulary: a word outside them stops the parse, so a new kind or
// style must be added here before a template can use it.
const QStringList controlKinds = {"button", "label", "edit", "checkbox", "radio", "group", "progress"};
const QStringList controlStyles = {"tabstop",     "left",       "center",    "nowrap",  "border",
                                   "autohscroll", "hscrollbar", "multiline", "readonly"};
const QStringList windowStyles = {"visible", "caption", "sysmenu", "sizing", "minimize", "maximize"};

// Splits a line into words; a word in double quotes may hold blanks, and a
// doubled quote inside it stands for one quote. Returns false on an open quote.
bool splitWords(const QString& line, QStringList& words) {
  int i = 0;
  const int n = static_cast<int>(line.size());
  while (i < n) {
    if (line[i].isSpace()) {
      ++i;
      continue;
    }
    QString word;
    if (line[i] == '"') {
      ++i;
      for (;;) {
        if (i >= n) return false;
        if (line[i] == '"') {
          // Looks one character ahead to tell a doubled quote from a closing one. The input "say
          // ""hi""" gives the single word say "hi", because only the last quote has no partner.
          if (i + 1 < n && line[i + 1] == '"') {
            word += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        word += line[i++];
      }
    } else {
      while (i < n && !line[i].isSpace()) word += line[i++];
    }
    // A quoted word is added even when it is empty, so a control without text can be written with
    // "" and the words after it keep their positions.
    words.append(word);
  }
  return true;
}

bool toNumber(const QString& word, int& number) {
  bool ok = false;
  number = word.toInt(&ok);
  return ok;
}

// Reads `count` numbers from words[first...] into `targets`.
bool readNumbers(const QStringList& words, int first, std::initializer_list<int*> targets) {
  // Does not check the number of words; the callers have done so. Targets before a bad word are
  // already changed, which does no harm because the parse then fails and drops the template.
  int i = first;
  for (int* target : targets) {
    if (!toNumber(words[i++], *target)) return false;
  }
  return true;
}

// Serves for one parse only, since the finished set is moved out of it. At most one of `dialog_`
// and `menu_` holds a value at a time, so templates cannot be nested.
class Parser {
 public:
  std::optional<ResourceSet> parse(const QString& text, QString& problem) {
    const QStringList lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
      lineNumber_ = i + 1;
      const QString line = lines[i].trimmed();
      // Skipping blank lines also guarantees at least one word, which readLine relies on when it
      // takes words[0]. A # further along a line starts no comment.
      if (line.isEmpty() || line.startsWith('#')) continue;
      QStringList words;
      if (!splitWords(line, words)) return fail(problem, "a text has no closing quote");
      if (!readLine(words)) return fail(problem, problem_);
    }
    if (dialog_ || menu_) return fail(problem, "the last template has no \"end\"");
    // The set is a member, so a plain return would copy it.
    return std::move(set_);
  }

 private:
  std::optional<ResourceSet> fail(QString& problem, const QString& what) {
    problem = QString("line %1: %2").arg(lineNumber_).arg(what);
    return std::nullopt;
  }
  // Returns false so that a check can end in it directly or after ||. The line number is added
  // later by fail.
  bool complain(const QString& what) {
    problem_ = what;
    return false;
  }

  bool readLine(const QStringList& words) {
    const QString& key = words[0];
    if (dialog_) return readDialogLine(words);
    if (menu_) return readMenuLine(words);
    if (words.size() != 2 || (key != "dialog" && key != "menu")) {
      return complain("expected \"dialog NAME\" or \"menu NAME\"");
    }
    // Dialogs and menus sit in separate lists but share one set of names. Looking at finished
    // templates is enough, as no other one is open here.
    if (set_.dialog(words[1]) || set_.menu(words[1])) return complain(words[1] + " is defined twice");
    if (key == "dialog") {
      dialog_.emplace();
      dialog_->name = words[1];
    } else {
      menu_.emplace();
      menu_->name = words[1];
    }
    return true;
  }

  bool readDialogLine(const QStringList& words) {
    DialogTemplate& dialog = *dialog_;
    const QString& key = words[0];
    const auto count = words.size();
    // The word count is part of the match, so "end" with an extra word falls through to the
    // complaint at the bottom.
    if (key == "end" && count == 1) {
      set_.dialogs.push_back(std::move(dialog));
      dialog_.reset();
      return true;
    }
    if (key == "caption" && count == 2) {
      dialog.caption = words[1];
      return true;
    }
    if (key == "font" && count == 3) {
      dialog.fontFamily = words[2];
      return (toNumber(words[1], dialog.fontPointSize) && dialog.fontPointSize > 0) ||
             complain("the font size must be a positive number");
    }
    if (key == "position" && count == 3) {
      return readNumbers(words, 1, {&dialog.x, &dialog.y}) || complain("the position must be two numbers");
    }
    if (key == "size" && count == 3) {
      return readNumbers(words, 1, {&dialog.width, &dialog.height}) ||
             complain("the size must be two numbers");
    }
    if (key == "style") {
      for (int i = 1; i < count; ++i) {
        if (!windowStyles.contains(words[i])) return complain("unknown window style " + words[i]);
        dialog.styles.append(words[i]);
      }
      return true;
    }
    // In `control 101 button 197 5 53 14 "OK" tabstop` the text is words[7] and the styles start
    // at words[8], so eight words are the least a control needs.
    if (key == "control" && count >= 8) return readControl(words);
    return complain("cannot read \"" + key + "\" here");
  }

  bool readControl(const QStringList& words) {
    ControlTemplate control;
    if (!toNumber(words[1], control.id)) return complain("the control id must be a number");
    // Numbers need to be unique only within one dialog. The lookup returns the first match, so a
    // second control with the same number could never be found.
    if (dialog_->control(control.id)) return complain(QString("control %1 is defined twice").arg(control.id));
    control.kind = words[2];
    if (!controlKinds.contains(control.kind)) return complain("unknown control kind " + control.kind);
    if (!readNumbers(words, 3, {&control.x, &control.y, &control.width, &control.height})) {
      return complain("a control needs x, y, width and height as numbers");
    }
    if (control.width < 0 || control.height < 0) return complain("a control size cannot be negative");
    control.text = words[7];
    for (int i = 8; i < words.size(); ++i) {
      if (!controlStyles.contains(words[i])) return complain("unknown control style " + words[i]);
      control.styles.append(words[i]);
    }
    dialog_->controls.push_back(std::move(control));
    return true;
  }

  bool readMenuLine(const QStringList& words) {
    if (words[0] == "end" && words.size() == 1) {
      set_.menus.push_back(std::move(*menu_));
      menu_.reset();
      return true;
    }
    MenuEntry entry;
    // The count is tested before toNumber so that words[1] is read only when it exists.
    if (words[0] != "entry" || words.size() != 3 || !toNumber(words[1], entry.id)) {
      return complain("expected \"entry ID TEXT\" or \"end\"");
    }
    if (menu_->entry(entry.id)) return complain(QString("menu entry %1 is defined twice").arg(entry.id));
    entry.text = words[2];
    menu_->entries.push_back(entry);
    return true;
  }

  ResourceSet set_;
  std::optional<DialogTemplate> dialog_;
  std::optional<MenuTemplate> menu_;
  int lineNumber_ = 0;
  QString problem_;
};

}  // namespace

// The result points into the vector, so it holds only while the template lives and its controls
// are not changed. The other lookups work the same way.
const ControlTemplate* DialogTemplate::control(int id) const {
  for (const ControlTemplate& control : controls) {
    if (control.id == id) return &control;
  }
  return nullptr;
}

const MenuEntry* MenuTemplate::entry(int id) const {
  for (const MenuEntry& entry : entries) {
    if (entry.id == id) return &entry;
  }
  return nullptr;
}

const DialogTemplate* ResourceSet::dialog(const QString& name) const {
  for (const DialogTemplate& dialog : dialogs) {
    if (dialog.name == name) return &dialog;
  }
  return nullptr;
}

const MenuTemplate* ResourceSet::menu(const QString& name) const {
  for (const MenuTemplate& menu : menus) {
    if (menu.name == name) return &menu;
  }
  return nullptr;
}

std::optional<ResourceSet> parseResources(const QString& text, QString& problem) {
  return Parser().parse(text, problem);
}

// If the file cannot be opened or parsed, the set is empty and each lookup gives null, which makes
// AnalyseForm::show return false.
const ResourceSet& builtInResources() {
  static const ResourceSet resources = [] {
    QFile file(":/marlowen/templates.txt");
    if (!file.open(QIODevice::ReadOnly)) return ResourceSet();
    QString problem;
    return parseResources(QString::fromUtf8(file.readAll()), problem).value_or(ResourceSet());
  }();
  return resources;
}

}  // namespace marlowen
