// Forms made from templates: the widget of each kind, its place in pixels
// from the template font's dialog units, binding by id, fonts and windows.
#include "ui/form_builder.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include "ui/dialog_units.h"
#include "ui/window_fonts.h"

namespace marlowen {
namespace {

// One template with every control kind, shared by the tests below. Controls 10 and 11 have the
// same text and size and differ in "nowrap" alone, and the window has no "sizing", "minimize" or
// "maximize" style.
DialogTemplate sampleTemplate() {
  QString problem;
  const auto set = parseResources(
      "dialog Sample\n"
      "  caption \"Sample\"\n"
      "  font 8 \"MS Sans Serif\"\n"
      "  position 10 20\n"
      "  size 200 100\n"
      "  style caption sysmenu\n"
      "  control 1 button 5 5 50 14 \"Go\" tabstop\n"
      "  control 2 label 5 25 60 10 \"Words\" left nowrap\n"
      "  control 3 edit 70 25 40 10 \"abc\" border autohscroll\n"
      "  control 4 edit 5 40 100 30 \"centred\" multiline center border\n"
      "  control 5 edit 110 40 80 20 \"\" multiline readonly border hscrollbar\n"
      "  control 6 checkbox 5 75 60 10 \"Check\" tabstop\n"
      "  control 7 group 120 5 70 30 \"Group\"\n"
      "  control 8 radio 125 15 50 10 \"One\" tabstop\n"
      "  control 9 progress 70 75 60 11 \"\"\n"
      "  control 10 label 5 88 10 10 \"Much too long for ten units\" left nowrap\n"
      "  control 11 label 30 88 10 10 \"Much too long for ten units\" left\n"
      "end\n",
      problem);
  EXPECT_TRUE(set) << problem.toStdString();
  // Returns a copy, so the template stays valid after `set` is gone.
  return set->dialogs.front();
}

TEST(FormBuilder, MakesEachKindAtItsPlaceInTheTemplateFont) {
  const DialogTemplate sample = sampleTemplate();
  QDialog form;
  // Has to come before buildControls, and `units` below is measured from the same font; otherwise
  // the expected places would not match.
  applyTemplateFont(form, sample);
  const FormControls controls = buildControls(form, sample);
  const DialogBaseUnits units = baseUnitsOf(form.font());

  // bind returns nullptr if the widget is of another class, so these calls also test which class
  // each kind becomes.
  auto* button = controls.bind<QPushButton>(1, "Button");
  auto* label = controls.bind<QLabel>(2, "Label");
  auto* line = controls.bind<QLineEdit>(3, "Line");
  auto* centred = controls.bind<QTextEdit>(4, "Centred");
  auto* lines = controls.bind<QTextEdit>(5, "Lines");
  auto* check = controls.bind<QCheckBox>(6, "Check");
  auto* group = controls.bind<QGroupBox>(7, "Group");
  auto* radio = controls.bind<QRadioButton>(8, "Radio");
  auto* bar = controls.bind<QProgressBar>(9, "Bar");
  // Stops the test if one binding failed, since the checks below use all nine pointers.
  ASSERT_TRUE(button && label && line && centred && lines && check && group && radio && bar);

  // The expected places go through toPixels as well, because the pixel values depend on the font
  // installed. The numbers are those of the template text.
  EXPECT_EQ(button->geometry(), toPixels(units, 5, 5, 50, 14));
  EXPECT_EQ(line->geometry(), toPixels(units, 70, 25, 40, 10));
  EXPECT_EQ(bar->geometry(), toPixels(units, 70, 75, 60, 11));
  EXPECT_EQ(button->text(), "Go");
  EXPECT_EQ(button->objectName(), "Button");
  EXPECT_EQ(label->text(), "Words");
  EXPECT_FALSE(label->wordWrap());
  // This label does not wrap either, but its short text fits into 60 units, so it keeps the
  // template's width.
  EXPECT_EQ(label->geometry(), toPixels(units, 5, 25, 60, 10));
  EXPECT_EQ(line->text(), "abc");
  EXPECT_TRUE(line->hasFrame());
  EXPECT_FALSE(line->isReadOnly());
  EXPECT_EQ(centred->toPlainText(), "centred");
  // "center" on a multi-line edit is set on the document's text option, so it is read back from
  // there.
  EXPECT_EQ(centred->document()->defaultTextOption().alignment(), Qt::AlignHCenter);
  EXPECT_TRUE(lines->isReadOnly());
  // "hscrollbar" has two effects: the lines no longer wrap, and the bar is shown even while the
  // box is empty.
  EXPECT_EQ(lines->lineWrapMode(), QTextEdit::NoWrap);
  EXPECT_EQ(lines->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(check->text(), "Check");
  EXPECT_EQ(group->title(), "Group");
  EXPECT_EQ(radio->text(), "One");
  // Fails if the bar is left without a value, since a new one starts below its minimum.
  EXPECT_EQ(bar->value(), bar->minimum());
}

TEST(FormBuilder, WidensALabelThatDoesNotWrapToItsText) {
  const DialogTemplate sample = sampleTemplate();
  QDialog form;
  applyTemplateFont(form, sample);
  const FormControls controls = buildControls(form, sample);
  const DialogBaseUnits units = baseUnitsOf(form.font());
  auto* oneLine = controls.bind<QLabel>(10, "OneLine");
  auto* wrapping = controls.bind<QLabel>(11, "Wrapping");
  ASSERT_TRUE(oneLine && wrapping);
  // The label takes its font from the form, so the form's metrics give the width that
  // buildControls measured.
  EXPECT_EQ(oneLine->width(), form.fontMetrics().horizontalAdvance("Much too long for ten units"));
  // Only the width may change; the corner stays where the template puts it.
  EXPECT_EQ(oneLine->pos(), toPixels(units, 5, 88, 10, 10).topLeft());
  // The same text without "nowrap" can break into lines, so the template's size is kept.
  EXPECT_EQ(wrapping->geometry(), toPixels(units, 30, 88, 10, 10));
}

// Two ways to get nullptr: id 1 exists but is a button, and id 42 is not in the template. The
// template font is not applied here because no geometry is checked.
TEST(FormBuilder, BindingFindsOnlyAControlOfTheRightKind) {
  const DialogTemplate sample = sampleTemplate();
  QDialog form;
  const FormControls controls = buildControls(form, sample);
  EXPECT_EQ(controls.bind<QLineEdit>(1, "NotAnEdit"), nullptr);
  EXPECT_EQ(controls.bind<QPushButton>(42, "Missing"), nullptr);
  // A failed bind must not leave its name on the widget it found, or a search by name would return
  // the wrong control.
  EXPECT_EQ(form.findChild<QWidget*>("NotAnEdit"), nullptr);
}

TEST(FormBuilder, PlacesAFixedWindowRelativeToItsOwner) {
  const DialogTemplate sample = sampleTemplate();
  QWidget owner;
  owner.move(100, 50);
  QDialog form;
  applyTemplateFont(form, sample);
  // No `extra` is passed, so the size expected below is exactly that of the template.
  placeWindow(form, sample, &owner);
  const QRect area = toPixels(baseUnitsOf(form.font()), 10, 20, 200, 100);
  EXPECT_EQ(form.windowTitle(), "Sample");
  EXPECT_EQ(form.size(), area.size());
  // Equal limits show that the size is fixed, which follows from the missing "sizing" style.
  EXPECT_EQ(form.minimumSize(), form.maximumSize());
  // The template position 10, 20 is converted to pixels and counted from the corner of the owner's
  // client area.
  EXPECT_EQ(form.pos(), owner.mapToGlobal(QPoint(0, 0)) + area.topLeft());
  // The close button comes with "sysmenu"; a maximize button would need the "maximize" style,
  // which the sample lacks.
  EXPECT_TRUE(form.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
}

// QFont reports what was asked for, while QFontInfo reports the font really in use. The size is
// therefore read from the first, and the family and pitch from the second.
TEST(WindowFonts, MissingFamiliesGiveACloseInstalledFontOfTheSameSize) {
  const QFont sans = windowFont("MS Sans Serif", 8);
  const QFont mono = windowFont("Lucida Console", 14);
  EXPECT_EQ(sans.pointSize(), 8);
  EXPECT_EQ(mono.pointSize(), 14);
  EXPECT_TRUE(QFontDatabase::hasFamily(QFontInfo(sans).family()));
  EXPECT_TRUE(QFontInfo(mono).fixedPitch());
  EXPECT_FALSE(QFontInfo(sans).fixedPitch());
  EXPECT_EQ(windowFont("DejaVu Sans", 10).family(), "DejaVu Sans");
}

}  // namespace
}  // namespace marlowen
