// The options dialogs' text controls are the program's own: the Edit menu undoes what was
// typed into them, and what they store keeps its form.
#include "formats/gui/dfxpexportdialog.h"
#include "formats/gui/sccexportdialog.h"

#include "plugindialogtesting.h"

#include "controls/gui/qixtextarea.h"
#include "controls/gui/qixtextfield.h"
#include "ui/gui/menuregistry.h"
#include "ui/menumodel.h"

#include <QApplication>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// One test body drives unrelated dialogs through these functions: make builds a dialog and finds
// its text control, text reads that control, confirm ends the dialog. The pair keeps the dialog
// owned while the control is a plain pointer into it, usable as long as the dialog lives.
struct FieldCase
{
    const char *name;
    /// A new dialog over the context and its text control.
    std::function<std::pair<std::unique_ptr<QDialog>, QWidget *>(ForeignDataContext &)> make;
    std::function<QString(QWidget *)> text;
    /// Confirms the dialog as its Export button does.
    std::function<void(QDialog &)> confirm;
    /// The plug-in settings after "{ENM} " was typed, undone, typed again and confirmed.
    QJsonObject stored;
};

class OptionsDialogField : public testing::TestWithParam<FieldCase>, public DialogContext
{
};

TEST_P(OptionsDialogField, undoes_typing_through_the_edit_menu_and_stores_plain_text)
{
    const FieldCase &c = GetParam();
    auto [dialog, field] = c.make(context);
    // A control looked up by name comes back null when the name does not match, so this is checked
    // before any use.
    ASSERT_NE(field, nullptr);
    field->setFont(QFont(u"DejaVu Sans"_s, 10));
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    // A control has keyboard focus only while its window is active, so activation has to come
    // first.
    field->setFocus();
    ASSERT_TRUE(field->hasFocus());

    MenuRegistry menus;
    QTest::keyClicks(field, u"{RCL}"_s);
    EXPECT_EQ(c.text(field), u"{RCL}"_s);
    menus.runPass(dialog.get());
    EXPECT_EQ(menus.model().item(u"EditUndo"_s)->caption(), u"&Undo Typing"_s)
        << "the control's own history answers the menu";
    // Five keys were pressed, yet one undo empties the control, so the typing counts as a single
    // step.
    EXPECT_TRUE(menus.choose(dialog.get(), u"EditUndo"_s));
    EXPECT_EQ(c.text(field), QString());
    EXPECT_TRUE(menus.choose(dialog.get(), u"EditRedo"_s));
    EXPECT_EQ(c.text(field), u"{RCL}"_s);
    // Undone once more so that the next text starts from nothing: the SCC case must store "{ENM} "
    // with its trailing space, not "{RCL}{ENM} ".
    EXPECT_TRUE(menus.choose(dialog.get(), u"EditUndo"_s));

    QTest::keyClicks(field, u"{ENM} "_s);
    c.confirm(*dialog);
    EXPECT_EQ(TypedDictionary::TypedDictToCoreDict(settings()), c.stored);
}

// The SCC case saves directly and expects its default channel 1 beside the typed prefix. The DFXP
// case runs its Export action and expects no settings at all.
INSTANTIATE_TEST_SUITE_P(
    Formats, OptionsDialogField,
    testing::Values(
        FieldCase{"scc_prefix",
                  [](ForeignDataContext &context) {
                      auto dialog = std::make_unique<SCCExportDialog>();
                      dialog->setContext(context);
                      // Taken before the dialog is moved into the pair, since the unique_ptr is
                      // null afterwards.
                      QWidget *field = dialog->prefixField();
                      return std::pair<std::unique_ptr<QDialog>, QWidget *>(std::move(dialog),
                                                                            field);
                  },
                  [](QWidget *field) { return static_cast<QixTextArea *>(field)->toPlainText(); },
                  [](QDialog &dialog) { static_cast<SCCExportDialog &>(dialog).saveContext(); },
                  QJsonObject{{u"scc.channel"_s, 1}, {u"scc.prefix"_s, u"{ENM} "_s}}},
        FieldCase{
            "dfxp_style_name",
            [](ForeignDataContext &context) {
                auto dialog = std::make_unique<DFXPExportDialog>();
                dialog->setContext(context);
                QWidget *field = dialog->findChild<QixTextField *>(u"EditField1"_s);
                return std::pair<std::unique_ptr<QDialog>, QWidget *>(std::move(dialog), field);
            },
            [](QWidget *field) { return static_cast<QixTextField *>(field)->text(); },
            [](QDialog &dialog) { static_cast<DFXPExportDialog &>(dialog).ExportButton_Action(); },
            QJsonObject{}}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
