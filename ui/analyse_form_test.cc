// The "Analysis Options" dialog driven through its real widgets: what it
// opens with, what the boxes accept, and what OK, Enter, Esc, Cancel, Help
// and the window frame leave in the stored values.
#include "ui/analyse_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ui/dialog_units.h"
#include "ui/modal_driver.h"
#include "ui/test_controls.h"

namespace marlowen {
namespace {

// Fills the form with four known texts and runs it against a scripted user. show blocks until the
// dialog ends, so the test body cannot act on the widgets itself: it hands over a step that runs
// while the dialog is open, and every step here finishes with an action that ends the dialog.
// Checks on the stored values come after showWith has returned.
class AnalysisOptions : public ::testing::Test {
 protected:
  AnalyseForm form{builtInResources()};
  ModalDriver driver;

  AnalysisOptions() {
    form.displayCountText = "51";
    form.smoothingText = "0.50";
    form.lowerLimitText = "-2.5";
    form.upperLimitText = "2.5";
  }

  // Shows the form, lets `step` act on the dialog, and returns show's result.
  bool showWith(ModalDriver::Step step) {
    // The step has to be queued and the driver started first, because show does not return before
    // the dialog has ended.
    driver.then(std::move(step));
    driver.start();
    const bool shown = form.show(nullptr);
    EXPECT_TRUE(driver.done());
    EXPECT_TRUE(driver.unexpected.isEmpty());
    return shown;
  }
};

// Empties the box, then sends the text as single key events, so a refused character drops out
// while the ones after it still get their turn.
void typeInto(QWidget& dialog, const char* name, const QString& keys) {
  QLineEdit* box = control<QLineEdit>(dialog, name);
  box->clear();
  QTest::keyClicks(box, keys);
}

TEST_F(AnalysisOptions, OpensWithTheStoredTextsAndItsControlsInTableOrder) {
  ASSERT_TRUE(showWith([](QWidget& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Analysis Options");
    EXPECT_EQ(dialog.objectName(), "AnalyseForm");
    EXPECT_TRUE(dialog.isModal());
    EXPECT_EQ(control<QLineEdit>(dialog, "NvalBox")->text(), "51");
    EXPECT_EQ(control<QLineEdit>(dialog, "HBox")->text(), "0.50");
    EXPECT_EQ(control<QLineEdit>(dialog, "SNLowerLimit")->text(), "-2.5");
    EXPECT_EQ(control<QLineEdit>(dialog, "SNUpperLimit")->text(), "2.5");
    EXPECT_FALSE(control<QCheckBox>(dialog, "InputCheck")->isChecked());
    EXPECT_FALSE(control<QCheckBox>(dialog, "MonotoneCheck")->isChecked());
    EXPECT_TRUE(control<QPushButton>(dialog, "cb_OK")->isDefault());
    EXPECT_EQ(control<QLineEdit>(dialog, "NvalBox")->maxLength(), 3);
    for (const char* name : {"SNLowerLimit", "SNUpperLimit", "HBox"}) {
      EXPECT_EQ(control<QLineEdit>(dialog, name)->maxLength(), 6) << name;
    }

    // The second half of each pair is what the control must show. For the four edit boxes that is
    // the text stored by the fixture, so changing the fixture's values means changing this table
    // too.
    const std::vector<std::pair<const char*, const char*>> texts = {
        {"cb_OK", "OK"},
        {"cb_Cancel", "Cancel"},
        {"cb_Help", "Help"},
        {"NvalLabel", "Number of display values"},
        {"HLabel", "Smoothing parameter"},
        {"InputCheck", "Input Scores"},
        {"NvalBox", "51"},
        {"SNLimitLabel", "Limits for standard normal trait values:"},
        {"SNLowerLimitLabel", "Lower"},
        {"SNUpperLimitLabel", "Upper"},
        {"SNLowerLimit", "-2.5"},
        {"SNUpperLimit", "2.5"},
        {"HBox", "0.50"},
        {"MonotoneCheck", "Right answer option curves monotonic"}};
    // The fourteen controls follow one another in the focus chain in the
    // order of this table.
    std::vector<QString> chain;
    // The focus chain is a ring that also holds the dialog itself, so the walk starts at the first
    // control and takes exactly as many steps as the table has rows.
    QWidget* widget = control<QWidget>(dialog, "cb_OK");
    for (std::size_t i = 0; i < texts.size(); ++i, widget = widget->nextInFocusChain()) {
      chain.push_back(widget->objectName());
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const auto [name, text] = texts[i];
      EXPECT_EQ(chain[i], name);
      QWidget* found = control<QWidget>(dialog, name);
      // Buttons, labels, check boxes and line edits share no base class with a text() method, but
      // each has a "text" property, so one lookup serves them all.
      QString shown = found->property("text").toString();
      EXPECT_EQ(shown, text) << name;
    }

    // The expected places are in dialog units and are converted with the font the dialog really
    // uses, so the checks do not depend on one machine's font size.
    const DialogBaseUnits units = baseUnitsOf(dialog.font());
    EXPECT_EQ(control<QWidget>(dialog, "cb_OK")->geometry(), toPixels(units, 197, 5, 53, 14));
    EXPECT_EQ(control<QWidget>(dialog, "MonotoneCheck")->geometry(), toPixels(units, 15, 65, 140, 11));
    EXPECT_EQ(dialog.size(), toPixels(units, 0, 0, 253, 125).size());
    // Without this the dialog would stay open. Rejecting still lets show return true, as the outer
    // assertion demands.
    static_cast<QDialog&>(dialog).reject();
  }));
}

TEST_F(AnalysisOptions, DisplayValuesTakeThreeDigitsOnlyAndTheOtherBoxesSixCharacters) {
  ASSERT_TRUE(showWith([](QWidget& dialog) {
    // The minus, the point and the x are refused, which leaves the digits 1, 5, 2, 3 and 9. The
    // first three fill the box: 152.
    typeInto(dialog, "NvalBox", "-1.5x239");
    typeInto(dialog, "HBox", "0.12345678");
    // Six characters fit, so this stops at "-3.25e". That is no complete number, yet it is stored
    // as it stands, because the form does not check its texts.
    typeInto(dialog, "SNLowerLimit", "-3.25e+1");
    typeInto(dialog, "SNUpperLimit", "ab c");
    // The key goes to the box, not to OK. A line edit passes Return on to its dialog, which then
    // presses the default button.
    QTest::keyClick(control<QLineEdit>(dialog, "SNUpperLimit"), Qt::Key_Return);
  }));
  EXPECT_FALSE(form.cancelled);
  EXPECT_EQ(form.displayCountText, "152");
  EXPECT_EQ(form.smoothingText, "0.1234");
  EXPECT_EQ(form.lowerLimitText, "-3.25e");
  EXPECT_EQ(form.upperLimitText, "ab c");
}

TEST_F(AnalysisOptions, EnterPressesOkAndStoresTheSwitches) {
  ASSERT_TRUE(showWith([](QWidget& dialog) {
    QTest::mouseClick(control<QCheckBox>(dialog, "InputCheck"), Qt::LeftButton);
    control<QCheckBox>(dialog, "MonotoneCheck")->setChecked(true);
    // An empty count is accepted and stored as an empty text, so callers of the form must be ready
    // for one.
    typeInto(dialog, "NvalBox", "");
    QTest::keyClick(control<QLineEdit>(dialog, "NvalBox"), Qt::Key_Enter);
  }));
  EXPECT_FALSE(form.cancelled);
  EXPECT_EQ(form.displayCountText, "");
  EXPECT_EQ(form.smoothingText, "0.50");
  EXPECT_TRUE(form.inputScoresChecked);
  EXPECT_TRUE(form.monotoneChecked);

  // The next showing starts with both boxes clear again.
  form.displayCountText = "51";
  ASSERT_TRUE(showWith([](QWidget& dialog) {
    EXPECT_FALSE(control<QCheckBox>(dialog, "InputCheck")->isChecked());
    EXPECT_FALSE(control<QCheckBox>(dialog, "MonotoneCheck")->isChecked());
    QTest::mouseClick(control<QPushButton>(dialog, "cb_OK"), Qt::LeftButton);
  }));
  // Both were true after the first showing, so this proves that OK writes the switches even when
  // they are clear.
  EXPECT_FALSE(form.inputScoresChecked);
  EXPECT_FALSE(form.monotoneChecked);
}

TEST_F(AnalysisOptions, EscCancelButtonAndWindowFrameCancelAndKeepTheTexts) {
  const std::function<void(QWidget&)> endings[] = {
      [](QWidget& dialog) { QTest::keyClick(control<QLineEdit>(dialog, "HBox"), Qt::Key_Escape); },
      [](QWidget& dialog) { QTest::mouseClick(control<QPushButton>(dialog, "cb_Cancel"), Qt::LeftButton); },
      [](QWidget& dialog) { dialog.close(); },
  };
  // The rounds share one form and do not reset its texts: each cancelled round must leave 0.50 and
  // 51 in place for the next.
  for (const auto& ending : endings) {
    form.inputScoresChecked = false;
    ASSERT_TRUE(showWith([&ending](QWidget& dialog) {
      typeInto(dialog, "HBox", "9");
      typeInto(dialog, "NvalBox", "7");
      control<QCheckBox>(dialog, "InputCheck")->setChecked(true);
      ending(dialog);
    }));
    // show clears this flag before it runs the dialog, so in the later rounds it is set anew, not
    // left over.
    EXPECT_TRUE(form.cancelled);
    EXPECT_EQ(form.smoothingText, "0.50");
    EXPECT_EQ(form.displayCountText, "51");
    EXPECT_FALSE(form.inputScoresChecked);
  }
}

TEST_F(AnalysisOptions, HelpDoesNothing) {
  ASSERT_TRUE(showWith([](QWidget& dialog) {
    QTest::mouseClick(control<QPushButton>(dialog, "cb_Help"), Qt::LeftButton);
    // Accepting or rejecting would have hidden the dialog, so being visible shows that Help ended
    // nothing.
    EXPECT_TRUE(dialog.isVisible());
    typeInto(dialog, "HBox", "0.7");
    QTest::mouseClick(control<QPushButton>(dialog, "cb_OK"), Qt::LeftButton);
  }));
  EXPECT_FALSE(form.cancelled);
  EXPECT_EQ(form.smoothingText, "0.7");
}

// Needs neither the fixture nor a driver: with no templates the lookup gives null, and show
// returns before it makes a dialog that could block.
TEST(AnalysisOptionsTemplate, AFormWithoutItsTemplateShowsNothing) {
  // Declared before the form, which holds only a reference to it.
  const ResourceSet empty;
  AnalyseForm form(empty);
  form.smoothingText = "0.50";
  EXPECT_FALSE(form.show(nullptr));
  EXPECT_FALSE(form.cancelled);
  EXPECT_EQ(form.smoothingText, "0.50");
}

}  // namespace
}  // namespace marlowen
