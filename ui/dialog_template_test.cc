// The template format and the templates built into the program: the numbers
// in resources/templates.txt are the ones the windows are laid out from.
#include "ui/dialog_template.h"

#include <gtest/gtest.h>

#include <tuple>

namespace marlowen {
namespace {

using Rect = std::tuple<int, int, int, int>;

// Packs place and size into one tuple, so that a single EXPECT_EQ compares all four numbers and
// prints them together when one differs.
Rect rectOf(const ControlTemplate& control) {
  return {control.x, control.y, control.width, control.height};
}

// The fields follow the order of the brace lists in the tests: id, kind, {x, y, width, height},
// text. Styles have no field here, so a test that depends on one asks the control itself.
struct ExpectedControl {
  int id;
  const char* kind;
  Rect rect;
  const char* text;
};

// Compares position by position, so the creation order of the controls counts as well as their
// values.
void expectControls(const DialogTemplate& dialog, const std::vector<ExpectedControl>& expected) {
  // The sizes must agree before the loop indexes both lists with one `i`. ASSERT_EQ leaves only
  // this helper: the calling test goes on after it.
  ASSERT_EQ(dialog.controls.size(), expected.size()) << dialog.name.toStdString();
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const ControlTemplate& control = dialog.controls[i];
    // Adds the control's id to each failure reported in this pass of the loop.
    SCOPED_TRACE(control.id);
    EXPECT_EQ(control.id, expected[i].id);
    EXPECT_EQ(control.kind, expected[i].kind);
    EXPECT_EQ(rectOf(control), expected[i].rect);
    EXPECT_EQ(control.text, expected[i].text);
  }
}

TEST(BuiltInTemplates, MainWindowAndMenu) {
  const DialogTemplate* main = builtInResources().dialog("ID_MarlowenMain");
  // builtInResources gives an empty set when the templates cannot be read, and the lookup then
  // finds nothing. The test has to stop here, before the pointer is used.
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->caption, "Marlowen");
  EXPECT_EQ(main->fontFamily, "MS Sans Serif");
  EXPECT_EQ(main->fontPointSize, 8);
  // The extra brackets keep the macro from taking the commas inside the braces as separators of
  // its own arguments.
  EXPECT_EQ((Rect{main->x, main->y, main->width, main->height}), (Rect{41, 114, 405, 144}));
  // QStringList equality depends on order, so the styles must be kept in this sequence too.
  EXPECT_EQ(main->styles, (QStringList{"visible", "caption", "sysmenu", "sizing", "minimize", "maximize"}));
  // The ids have gaps (no 114, 117 or 118), so a control's place in the list cannot be worked out
  // from its id. The blanks at the start of text 115 and at the end of text 116 are part of the
  // expected values.
  expectControls(*main,
                 {{112, "progress", {320, 100, 60, 11}, ""},
                  {113, "label", {320, 85, 60, 10}, "Analysis Progress"},
                  {115, "edit", {75, 5, 174, 35}, "   Marlowen Version of 15 August 2000"},
                  {116, "edit", {70, 45, 180, 30},
                   "Warning:  Data analyzed before this date should be reanalyzed.  "},
                  {119, "edit", {25, 100, 266, 15}, ""},
                  {120, "label", {130, 85, 75, 10}, "File being processed"}});
  // expectControls does not look at styles. These decide the widget that is built: "multiline"
  // makes an edit a QTextEdit instead of a QLineEdit.
  EXPECT_TRUE(main->control(115)->has("multiline"));
  EXPECT_TRUE(main->control(115)->has("center"));
  EXPECT_TRUE(main->control(119)->has("readonly"));

  const MenuTemplate* menu = builtInResources().menu("ID_MarlowenMain_menu_1");
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->entries.size(), 3u);
  EXPECT_EQ(menu->entries[0].id, 1000);
  EXPECT_EQ(menu->entries[0].text, "&Analyze");
  // The entries stand in bar order, not in id order: 1002 comes before 1001.
  EXPECT_EQ(menu->entries[1].id, 1002);
  EXPECT_EQ(menu->entries[1].text, "&Results");
  EXPECT_EQ(menu->entries[2].id, 1001);
  EXPECT_EQ(menu->entries[2].text, "E&xit");
}

TEST(BuiltInTemplates, AnalysisOptions) {
  const DialogTemplate* form = builtInResources().dialog("ID_AnalyseForm");
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->caption, "Analysis Options");
  EXPECT_EQ(form->fontFamily, "MS Sans Serif");
  EXPECT_EQ(form->fontPointSize, 8);
  EXPECT_EQ((Rect{form->x, form->y, form->width, form->height}), (Rect{115, 265, 253, 125}));
  // Without "sizing", placeWindow gives the form a fixed size.
  EXPECT_FALSE(form->has("sizing"));
  // The control reaching furthest right is a button ending at 197 + 53 = 250 of 253 units, and the
  // lowest row ends at 95 + 10 = 105 of 125.
  expectControls(*form, {{101, "button", {197, 5, 53, 14}, "OK"},
                         {102, "button", {197, 25, 53, 14}, "Cancel"},
                         {103, "button", {197, 44, 53, 14}, "Help"},
                         {104, "label", {45, 10, 80, 10}, "Number of display values"},
                         {105, "label", {45, 25, 70, 10}, "Smoothing parameter"},
                         {106, "checkbox", {15, 50, 55, 10}, "Input Scores"},
                         {107, "edit", {15, 10, 20, 10}, ""},
                         {108, "label", {0, 95, 120, 10}, "Limits for standard normal trait values:"},
                         {109, "label", {130, 85, 25, 10}, "Lower"},
                         {110, "label", {165, 85, 30, 10}, "Upper"},
                         {111, "edit", {130, 95, 20, 10}, ""},
                         {112, "edit", {165, 95, 20, 10}, ""},
                         {113, "edit", {15, 25, 20, 10}, ""},
                         {114, "checkbox", {15, 65, 140, 11}, "Right answer option curves monotonic"}});
}

// Checks the number of controls and their bounds instead of listing each one. A right or lower
// edge may lie exactly on the form's edge but not beyond it.
TEST(BuiltInTemplates, NewDataInformationHoldsItsControlsInsideTheForm) {
  const DialogTemplate* form = builtInResources().dialog("ID_NewFileDialog");
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->caption, "New Data Information");
  EXPECT_EQ(form->controls.size(), 26u);
  for (const ControlTemplate& control : form->controls) {
    EXPECT_LE(control.x + control.width, form->width) << control.id;
    EXPECT_LE(control.y + control.height, form->height) << control.id;
  }
}

TEST(TemplateText, QuotedTextsKeepBlanksAndDoubledQuotes) {
  QString problem;
  // In the template text a doubled quote stands for one quote character, so ""hi"" is read as
  // "hi". The two blanks before "now" and those around "two" must survive, although blanks also
  // separate the words of a line.
  const auto set = parseResources("dialog D\n"
                                  "  caption \"Say \"\"hi\"\"  now\"\n"
                                  "  control 7 label 1 2 3 4 \"  two  blanks \" left\n"
                                  "end\n"
                                  "menu M\n  entry 5 \"&Go\"\nend\n",
                                  problem);
  ASSERT_TRUE(set) << problem.toStdString();
  EXPECT_EQ(set->dialog("D")->caption, "Say \"hi\"  now");
  EXPECT_EQ(set->dialog("D")->control(7)->text, "  two  blanks ");
  EXPECT_EQ(set->menu("M")->entry(5)->text, "&Go");
  // Dialogs and menus are looked up separately: M exists, but only as a menu.
  EXPECT_EQ(set->dialog("M"), nullptr);
}

TEST(TemplateText, RefusesWhatItCannotRead) {
  const std::pair<const char*, const char*> cases[] = {
      {"dialog D\n  control 1 label 1 2 3 4\nend\n", "line 2: cannot read \"control\" here"},
      {"dialog D\n  control 1 slider 1 2 3 4 \"\"\nend\n", "line 2: unknown control kind slider"},
      {"dialog D\n  control 1 label 1 2 x 4 \"\"\nend\n",
       "line 2: a control needs x, y, width and height as numbers"},
      {"dialog D\n  control 1 label 1 2 3 4 \"\" shiny\nend\n", "line 2: unknown control style shiny"},
      {"dialog D\n  control 1 label 1 2 3 4 \"\"\n  control 1 edit 1 2 3 4 \"\"\nend\n",
       "line 3: control 1 is defined twice"},
      {"dialog D\n  caption \"open\nend\n", "line 2: a text has no closing quote"},
      {"dialog D\n  font 0 \"Sans\"\nend\n", "line 2: the font size must be a positive number"},
      {"dialog D\nend\ndialog D\nend\n", "line 3: D is defined twice"},
      {"dialog D\n  caption \"x\"\n", "line 3: the last template has no \"end\""},
      {"menu M\n  entry x \"Go\"\nend\n", "line 2: expected \"entry ID TEXT\" or \"end\""},
      {"window W\n", "line 1: expected \"dialog NAME\" or \"menu NAME\""},
  };
  for (const auto& [text, expected] : cases) {
    // A fresh text for each case, so that a message left by the case before cannot pass for this
    // one.
    QString problem;
    EXPECT_FALSE(parseResources(text, problem)) << text;
    EXPECT_EQ(problem.toStdString(), expected) << text;
  }
}

}  // namespace
}  // namespace marlowen
