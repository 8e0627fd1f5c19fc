// The "New Data Information" form driven through its real widgets: its
// controls and what they open with, and the values read back on OK and
// kept on Cancel.
#include "ui/new_file_dialog.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

#include "ui/modal_driver.h"
#include "ui/test_controls.h"

namespace marlowen {
namespace {

// Gives each test a fresh form on the built-in resources. A test sets the form's fields, passes
// the user's actions to `showWith` as a step, and checks the fields once the form has closed.
class NewDataInformation : public ::testing::Test {
 protected:
  NewFileDialog form{builtInResources()};

  // The driver has to be started first, because `show` blocks until the form ends and the step
  // runs from the driver's timer meanwhile. If `show` returns false without opening a window, the
  // step stays queued and the `done` check fails too. EXPECT is used since gtest's ASSERT macros
  // cannot stand in a function that returns a value.
  bool showWith(ModalDriver::Step step) {
    ModalDriver driver;
    driver.then(std::move(step));
    driver.start();
    const bool shown = form.show(nullptr);
    EXPECT_TRUE(driver.done());
    EXPECT_TRUE(driver.unexpected.isEmpty());
    return shown;
  }
};

// Clicks near the left end, where a check box or option button has its mark.
void click(QWidget& dialog, const char* name) {
  // QAbstractButton is the common base of check boxes, option buttons and push buttons, so one
  // helper serves all three.
  QAbstractButton* button = control<QAbstractButton>(dialog, name);
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// The controls exist only while the form is open, so their checks run inside the step, which must
// end by closing the form.
TEST_F(NewDataInformation, OpensWithItsCaptionsAndInitialValues) {
  form.titleLine1 = "Mathematics";
  form.titleLine2 = "Spring";
  // One ordinary line, one longer than the limit of 80 and one empty.
  form.dataLines = {"13 Q1 Q2", QString(90, 'x'), ""};
  ASSERT_TRUE(showWith([](QWidget& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "New Data Information");
    const std::pair<const char*, const char*> captions[] = {
        {"ItemCheck", "Number of items and labels in first line of file"},
        {"ItemLabel", "Number of items"},
        {"OK", "OK"},
        {"LabelLabel", "Number of label characters"},
        {"MCOption", "Multiple choice"},
        {"SCOption", "Scale"},
        {"OmitLabel", "Character(s) indicating omitted choice"},
        {"TitleLabel2", "Second line of title"},
        {"TitleLabel1", "First line of title"},
        {"FirstLinesLabel", "First three lines of data file"},
        {"Line0Label", "1"},
        {"Line1Label", "2"},
        {"Line2Label", "3"},
        {"NlinesLabel", "Number of lines per subject"},
        {"CancelButton", "Cancel"},
        {"SelectionBox", "Use items to select subjects"}};
    for (const auto& [name, caption] : captions) {
      // Labels, check boxes, option buttons and push buttons share no class with a text, but each
      // has a "text" property. A group box has a title instead and is checked separately.
      EXPECT_EQ(control<QWidget>(dialog, name)->property("text").toString(), caption) << name;
    }
    EXPECT_EQ(control<QGroupBox>(dialog, "ItemTypeGroup")->title(), "Default item type");
    EXPECT_EQ(control<QPushButton>(dialog, "CancelButton")->statusTip(),
              "Cancel the processing of this data file.");
    EXPECT_TRUE(control<QPushButton>(dialog, "OK")->isDefault());

    const std::tuple<const char*, const char*, int> boxes[] = {
        {"ItemText", "", 50},      {"LabelText", "0", 50},          {"OmitText", " ", 5},
        {"TitleText1", "Mathematics", 40}, {"TitleText2", "Spring", 40}, {"NlinesText", "", 4}};
    for (const auto& [name, text, limit] : boxes) {
      EXPECT_EQ(control<QLineEdit>(dialog, name)->text(), text) << name;
      EXPECT_EQ(control<QLineEdit>(dialog, name)->maxLength(), limit) << name;
    }
    EXPECT_TRUE(control<QCheckBox>(dialog, "ItemCheck")->isChecked());
    EXPECT_FALSE(control<QCheckBox>(dialog, "SelectionBox")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(dialog, "MCOption")->isChecked());
    EXPECT_FALSE(control<QRadioButton>(dialog, "SCOption")->isChecked());

    const std::pair<const char*, QString> lines[] = {
        {"Line0Text", "13 Q1 Q2"}, {"Line1Text", QString(80, 'x')}, {"Line2Text", ""}};
    for (const auto& [name, text] : lines) {
      auto* box = control<QTextEdit>(dialog, name);
      EXPECT_EQ(box->toPlainText(), text) << name;
      // `show` sets neither the read-only state nor the scroll bar, so these two checks cover what
      // was built from the template.
      EXPECT_TRUE(box->isReadOnly()) << name;
      EXPECT_EQ(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn) << name;
    }
    click(dialog, "OK");
  }));
  // Confirmed unchanged.
  EXPECT_FALSE(form.cancelled);
  EXPECT_EQ(form.defaultItemType, 'M');
  EXPECT_TRUE(form.countsInFirstLine);
  EXPECT_FALSE(form.selectSubjects);
  EXPECT_EQ(form.omitText, " ");
  // The field was empty before the form ran; "0" is the text `show` put into the box, read back as
  // if typed.
  EXPECT_EQ(form.labelLengthText, "0");
  EXPECT_EQ(form.itemCountText, "");
  EXPECT_EQ(form.titleLine1, "Mathematics");
}

TEST_F(NewDataInformation, OkReadsEveryValueAsTyped) {
  ASSERT_TRUE(showWith([](QWidget& dialog) {
    // The item check box opens ticked and the selection box clear, so one click on each turns both
    // around from their opening state.
    click(dialog, "SCOption");
    click(dialog, "ItemCheck");
    click(dialog, "SelectionBox");
    // "x4" shows that a text which is no number is kept as typed, and the six digits for
    // "NlinesText" run into its limit of 4, leaving "1234".
    const std::pair<const char*, const char*> typed[] = {
        {"ItemText", "12"}, {"LabelText", "x4"}, {"NlinesText", "123456"}, {"OmitText", "9"},
        {"TitleText1", "First"}, {"TitleText2", "Second"}};
    for (const auto& [name, keys] : typed) {
      auto* box = control<QLineEdit>(dialog, name);
      // Without this the keys would be added to the opening text, such as the "0" in "LabelText"
      // or the blank in "OmitText".
      box->clear();
      QTest::keyClicks(box, keys);
    }
    // Return in a line edit presses the dialog's default button, so this ends the form through OK
    // without a click.
    QTest::keyClick(control<QLineEdit>(dialog, "TitleText2"), Qt::Key_Return);
  }));
  EXPECT_FALSE(form.cancelled);
  EXPECT_EQ(form.defaultItemType, 'S');
  EXPECT_FALSE(form.countsInFirstLine);
  EXPECT_TRUE(form.selectSubjects);
  EXPECT_EQ(form.itemCountText, "12");
  EXPECT_EQ(form.labelLengthText, "x4");
  EXPECT_EQ(form.linesPerSubjectText, "1234");
  EXPECT_EQ(form.omitText, "9");
  EXPECT_EQ(form.titleLine1, "First");
  EXPECT_EQ(form.titleLine2, "Second");
}

TEST_F(NewDataInformation, CancelKeepsTheValuesAndTheTypeTheFormOpenedWith) {
  // Differs from the 'M' that `show` sets, so the check after the first round proves the reset;
  // the other two values must come through unchanged.
  form.defaultItemType = 'S';
  form.itemCountText = "7";
  form.countsInFirstLine = false;
  const std::function<void(QWidget&)> endings[] = {
      [](QWidget& dialog) { click(dialog, "CancelButton"); },
      [](QWidget& dialog) { QTest::keyClick(control<QLineEdit>(dialog, "ItemText"), Qt::Key_Escape); },
      [](QWidget& dialog) { dialog.close(); },
  };
  // The same form object goes through all three endings, so a value leaking from one cancelled
  // round would also show in the next.
  for (const auto& ending : endings) {
    ASSERT_TRUE(showWith([&ending](QWidget& dialog) {
      // Changes the type and the item count before cancelling; if they were read back, the checks
      // below would find 'S' and "99".
      click(dialog, "SCOption");
      QTest::keyClicks(control<QLineEdit>(dialog, "ItemText"), "99");
      ending(dialog);
    }));
    EXPECT_TRUE(form.cancelled);
    EXPECT_EQ(form.defaultItemType, 'M');
    EXPECT_EQ(form.itemCountText, "7");
    EXPECT_FALSE(form.countsInFirstLine);
  }
}

}  // namespace
}  // namespace marlowen
