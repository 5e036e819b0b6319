/*
 * Lets tests work a window's menus without stepping through the larger dialogs, by recording what
 * those dialogs are given. The factory hands out small dialog objects that write into the factory
 * itself, so the records outlast each dialog. MenuFixture puts this factory behind the window's
 * services, prepares the menu bar and replaces further services with lambdas that note their
 * calls; AdjustFixture puts the program's own dialog back for one of them. Answers and switches
 * are read when a dialog is made or run, so a test sets them before it chooses the menu item.
 */
#pragma once

#include "windowtesting.h"

#include "base/gui/dialogresult.h"
#include "timecode/videoaspectratio.h"
#include "ui/formatmenusource.h"
#include "ui/menuitem.h"
#include "ui/menumodel.h"
#include "ui/menustartup.h"
#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/qixtextarea.h"
#include "window/gui/adjusttimesdialog.h"
#include "window/gui/findwindow.h"
#include "window/gui/searchoptions.h"
#include "window/gui/transcriptwidthdialog.h"
#include "window/gui/wordcountdialog.h"

#include "support/modaldialogs.h"

#include <QCheckBox>
#include <QPrinter>

namespace QixTest {

// The larger dialogs as recorders, each made only while the test wants it to exist.
class RecordingFactory : public Qix::DialogFactory
{
public:
    class Export : public Qix::ExportWizardDialog
    {
    public:
        explicit Export(RecordingFactory &f)
            : m_f(f)
        {}
        // Keeps only the end time and ignores the document; a second export overwrites the first
        // one's value, while the format list grows.
        void setDocument(Qix::TranscriptDocument &, const Qix::TimeCode &end) override
        {
            m_f.exportEnd = end;
        }
        void displayFormat(const QString &id) override { m_f.exportFormats << id; }
        void preflight() override {}
        void runModal() override {}
        // Read from the factory when asked, so a test can decide the outcome without reaching the
        // dialog object.
        bool successfulExport() const override { return m_f.exportSucceeds; }

    private:
        RecordingFactory &m_f;
    };

    class Import : public Qix::ImportWizardDialog
    {
    public:
        explicit Import(RecordingFactory &f)
            : m_f(f)
        {}
        void setImporter(Qix::TranscriptImporter &importer) override
        {
            // Only the address is kept, without ownership, so it may be used only while the
            // caller's importer still exists.
            m_f.importers << &importer;
        }
        void setFormatID(const QString &id) override { m_f.importFormats << id; }
        void runModal() override {}

    private:
        RecordingFactory &m_f;
    };

    class Width : public Qix::TranscriptWidthPrompt
    {
    public:
        explicit Width(RecordingFactory &f)
            : m_f(f)
        {}
        // A real widget owned by the prompt, so the pointer is valid only as long as the prompt
        // is.
        QWidget *window() override { return &m_window; }
        void setTranscriptWidth(int width) override { m_f.widthsShown << width; }
        void setResult(Qix::DialogResult *result) override { m_result = result; }
        // Answers at once instead of waiting for a user. setResult() must have been called before,
        // as the result pointer starts out null and is used unchecked.
        void runModal() override
        {
            // Without an answer the result gets command 2 and no width. With widthAnswer set to 80
            // it gets command 1 and the parameter "width" with 80.
            if (!m_f.widthAnswer) {
                m_result->setCommandID(2);
                return;
            }
            m_result->setCommandID(1);
            m_result->mParams.insert(QStringLiteral("width"), *m_f.widthAnswer);
        }

    private:
        RecordingFactory &m_f;
        QWidget m_window;
        Qix::DialogResult *m_result = nullptr;
    };

    class WordCount : public Qix::WordCountPrompt
    {
    public:
        explicit WordCount(RecordingFactory &f)
            : m_f(f)
        {}
        void setText(const QString &selected, const QString &full) override
        {
            // Joins both texts so one string checks them together; with nothing selected and the
            // text "abc" the record is "|abc".
            m_f.wordCounts << (selected + u'|' + full);
        }
        void runModal() override {}

    private:
        RecordingFactory &m_f;
    };

    std::unique_ptr<Qix::ExportWizardDialog> createExportWizard() override
    {
        // A null result plays the case where the program has no such dialog to offer.
        return makes ? std::make_unique<Export>(*this) : nullptr;
    }
    std::unique_ptr<Qix::ImportWizardDialog> createImportWizard() override
    {
        return makes ? std::make_unique<Import>(*this) : nullptr;
    }
    std::unique_ptr<Qix::TranscriptWidthPrompt> createTranscriptWidthPrompt() override
    {
        // Asked before makes, so the program's dialog is made even when makes is false. The word
        // count follows the same order.
        if (realDialogs)
            return std::make_unique<Qix::TranscriptWidthDialog>();
        return makes ? std::make_unique<Width>(*this) : nullptr;
    }
    std::unique_ptr<Qix::WordCountPrompt> createWordCount() override
    {
        if (realDialogs)
            return std::make_unique<Qix::WordCountDialog>();
        return makes ? std::make_unique<WordCount>(*this) : nullptr;
    }
    // The program's find window on the fixture's search options.
    std::unique_ptr<Qix::FindOptionsDialog> createFindWindow() override
    {
        return makes ? std::make_unique<Qix::FindWindow>() : nullptr;
    }
    // Null until someone sets search; the factory does not own the object.
    Qix::SearchOptions *searchOptions() override { return search; }
    void setSearchField(Qix::SearchOptions &options, Qix::TranscriptField *field) override
    {
        options.setField(field);
    }

    // When false, the create functions return null, apart from the two that realDialogs covers.
    bool makes = true;
    /// The program's width and word-count dialogs instead of the recorders.
    bool realDialogs = false;
    bool exportSucceeds = true;
    Qix::TimeCode exportEnd;
    QStringList exportFormats;
    QList<Qix::TranscriptImporter *> importers;
    QStringList importFormats;
    // A QVariant rather than an int, so a test can also answer with something that is not a
    // number. Left empty, it stands for leaving the dialog without a choice.
    std::optional<QVariant> widthAnswer;
    QList<int> widthsShown;
    QStringList wordCounts;
    Qix::SearchOptions *search = nullptr;
};

// A window fixture whose bar stands as the start-up leaves it, with recording dialogs, the
// program-wide search options and recorders for the window's other services.
struct MenuFixture : WindowFixture
{
    MenuFixture()
    {
        // Name and ratio of every known video aspect ratio are handed to the start-up adjustment,
        // so the menu follows that list and not a copy kept here.
        QList<Qix::MenuStartup::AspectChoice> aspects;
        for (const Qix::VideoAspectRatio *ratio : Qix::VideoAspectRatio::all())
            aspects.append({ratio->name, ratio->ratio});
        Qix::MenuStartup::adjust(menus.model(), aspects, Qix::StandardFormatMenuSource(), false);
        // Replaces what the base fixture set up, so this must happen before a test uses the
        // window's dialogs.
        services.dialogs = &menuDialogs;
        services.dialogFactory = &factory2;
        factory2.search = &search;
        // This and the next lambdas capture the fixture, so they must not be called once it is
        // gone.
        services.openWebLink = [this](const QString &name) {
            links << name;
            return true;
        };
        services.exported = [this](const QString &format, const Qix::TranscriptDocument &) {
            exports << format;
        };
        services.adjustTimeCodes = [this](Qix::TranscriptField &, const Qix::TimeCodeFormatter &,
                                          Qix::TranscriptParser,
                                          const Qix::TimecodeFormatSource &) { ++adjusts; };
        // Hands back whatever the test put into seriesAnswer, and an empty string if it set
        // nothing.
        services.insertTimeSeries = [this](QWidget *, const Qix::TimeCodeFormatter &,
                                           const Qix::TimeCode &, const Qix::TimeCode &) {
            return seriesAnswer;
        };
    }

    // This class's members are destroyed before those of the base, so windows left to the base
    // would outlive the factory, the dialogs and the search options. A window that is already gone
    // has a null QPointer, and deleting null does nothing.
    ~MenuFixture()
    {
        // The windows go before the dialogs and the find state they were given.
        for (const QPointer<Qix::TranscriptWindow> &window : std::as_const(windows))
            delete window.data();
        // Carries out deletions requested with deleteLater(), which would otherwise wait for an
        // event loop that may not run again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    Qix::MenuItem *item(const QString &name) { return menus.model().item(name); }
    // Also false when there is no such item, so a test that expects false may want to check item()
    // too. The same holds for checked().
    bool enabled(const QString &name) { return item(name) && item(name)->isEnabled(); }
    bool checked(const QString &name) { return item(name) && item(name)->isChecked(); }

    /// The index of the first export or import member whose tag is key; -1 when none.
    int member(const QString &family, const QString &key)
    {
        for (const Qix::MenuItem *m : menus.model().family(family)) {
            if (m->tag().toString() == key)
                return m->index();
        }
        return -1;
    }

    // The order counts: menuDialogs is built on the factory, and the callback of search uses
    // menuDialogs, so each comes after what it needs and is destroyed before it.
    RecordingFactory factory2;
    Qix::DialogUtilities menuDialogs{runner, factory2, sources};
    Qix::SearchOptions search{
        [this](const QString &message, const QString &explanation, const QString &title) {
            menuDialogs.dlgDisplayMessage(message, explanation, title);
        }};
    QStringList links;
    QStringList exports;
    int adjusts = 0;
    QString seriesAnswer;
};

// A window whose Adjust Timecodes is the program's dialog.
struct AdjustFixture : MenuFixture
{
    AdjustFixture()
    {
        // Runs after the base constructor and overwrites its counting lambda, so adjusts stays 0
        // in this fixture.
        services.adjustTimeCodes = [](Qix::TranscriptField &field,
                                      const Qix::TimeCodeFormatter &formatter,
                                      Qix::TranscriptParser parser,
                                      const Qix::TimecodeFormatSource &format) {
            Qix::AdjustTimesDialog::adjustTimesInField(field, formatter, std::move(parser),
                                                       format);
        };
    }

    /// Chooses the item and works the dialog with act, which must leave it.
    void adjust(Qix::TranscriptWindow *w, std::function<void(Qix::AdjustTimesDialog *)> act)
    {
        // Set up before the menu item is chosen, because the dialog opens during that choice and
        // has to be worked from inside it.
        whenShown<Qix::AdjustTimesDialog>([act = std::move(act)](Qix::AdjustTimesDialog *dialog) {
            act(dialog);
            // A dialog that act left open would keep the test waiting, so this reports a failure
            // and cancels it.
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                dialog->CancelButton()->click();
            }
        });
        EXPECT_TRUE(menus.choose(w, QStringLiteral("EditAdjustAllTimeCodes")));
    }
};

} // namespace QixTest
