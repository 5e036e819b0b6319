/*
 * Checks that what a dialog factory says it can create agrees with what its create functions
 * return, and follows the application's find window from first request to replacement. The factory
 * tests need no application object. The last test uses AppFixture, whose scheduler holds back the
 * deferred clean-up, so the moment of destruction can be observed.
 */
#include "appfixture.h"

#include "app/programdialogfactory.h"

#include <gtest/gtest.h>

using namespace Qix;

namespace {

// Empty overrides make the class concrete; the counting is done by the maker in the test, not
// here.
class CountedWordCount : public WordCountPrompt
{
public:
    void runModal() override {}
    void setText(const QString &, const QString &) override {}
};

} // namespace

TEST(ProgramDialogFactory, a_role_without_a_maker_makes_nothing_and_is_not_offered)
{
    ProgramDialogFactory factory;
    for (DialogRole role : {DialogRole::ShortcutEditor, DialogRole::ExportWizard,
                            DialogRole::EncodingOptions, DialogRole::TriggerCapture,
                            DialogRole::ExceptionReport, DialogRole::ImportWizard,
                            DialogRole::FindWindow, DialogRole::TranscriptWidth,
                            DialogRole::FootPedalSetup, DialogRole::WordCount,
                            DialogRole::BugReport})
        EXPECT_FALSE(factory.canCreate(role)) << int(role);
    EXPECT_EQ(factory.createWordCount(), nullptr);
    EXPECT_EQ(factory.searchOptions(), nullptr);
    EXPECT_TRUE(factory.bugReportUrl().isEmpty());
}

TEST(ProgramDialogFactory, asking_whether_it_makes_a_dialog_builds_none)
{
    ProgramDialogFactory factory;
    int made = 0;
    factory.setWordCountMaker([&made] {
        ++made;
        return std::make_unique<CountedWordCount>();
    });
    EXPECT_TRUE(factory.canCreate(DialogRole::WordCount));
    EXPECT_FALSE(factory.canCreate(DialogRole::FindWindow));
    EXPECT_EQ(made, 0) << "the enabling pass asks at every menu opening";
    EXPECT_NE(factory.createWordCount(), nullptr);
    EXPECT_NE(factory.createWordCount(), nullptr);
    EXPECT_EQ(made, 2) << "every create makes a new dialog";
}

TEST(ProgramDialogFactory, the_default_answer_of_a_plain_factory_follows_its_create_function)
{
    // canCreate is not overridden, so the base class's own answer is what gets tested.
    class OnlyWordCount : public DialogFactory
    {
    public:
        std::unique_ptr<WordCountPrompt> createWordCount() override
        {
            return std::make_unique<CountedWordCount>();
        }
    } factory;
    EXPECT_TRUE(factory.canCreate(DialogRole::WordCount));
    EXPECT_FALSE(factory.canCreate(DialogRole::ExportWizard));
}

TEST(AppFindWindow, is_held_until_it_closes_and_then_made_anew)
{
    QixTest::AppFixture f;
    // The cast is needed to reach `closing`, which the general dialog type does not offer.
    auto *first = dynamic_cast<QixTest::RecordingDialogFactory::FindWindow *>(
        f.app->getFindWindow());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(f.app->getFindWindow(), first) << "one window while it is open";
    EXPECT_EQ(f.factory.findWindows, 1);
    // Calling an empty std::function would throw, so the test stops here if no handler was
    // installed.
    ASSERT_TRUE(first->closing);
    first->closing();
    EXPECT_EQ(f.factory.liveFindWindows, 1) << "not destroyed inside its own close";
    // Runs the deferred clean-up, which destroys the window; `first` dangles from here on and is
    // not used again.
    EXPECT_TRUE(f.scheduler.run(QStringLiteral("findWindowClosed")));
    EXPECT_EQ(f.factory.liveFindWindows, 0);
    Qix::FindOptionsDialog *second = f.app->getFindWindow();
    // The pointers are not compared, because a new window may get the freed address; the creation
    // count of 2 proves it is new.
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(f.factory.liveFindWindows, 1);
    EXPECT_EQ(f.factory.findWindows, 2) << "a closed window is not handed out again";
}
