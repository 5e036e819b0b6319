#pragma once

// The export and import wizards over a document of FormatsTest, with scripted files and
// answers and an encoding-options dialog that records what it was given.
#include "base/gui/bugreportsources.h"
#include "base/gui/dialogfactory.h"
#include "base/gui/dialogutilities.h"
#include "base/gui/scripteddialogrunner.h"
#include "formats/basetextformat.h"
#include "formats/formatstesting.h"
#include "support/modaldialogs.h"
#include "support/shots.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>
#include <type_traits>

// "Advanced Options" answered without a window: OK writes the scripted encoding and line
// ending, no answer is Cancel.
class EncodingFactory : public Qix::DialogFactory
{
public:
    struct Choice
    {
        QString encoding;
        QString lineEnding;
    };

    class Options : public Qix::EncodingOptionsDialog
    {
    public:
        explicit Options(EncodingFactory &f)
            : m_f(f)
        {}
        void setBaseTextFormat(Qix::BaseTextFormat &format) override { m_format = &format; }
        void runModal() override
        {
            m_f.shownFor << m_format;
            if (!m_f.answer)
                return;
            m_format->setEncoding(Qix::BaseTextFormat::getEncodingByInternetName(m_f.answer->encoding));
            m_format->setLineEnding(m_f.answer->lineEnding);
        }

    private:
        EncodingFactory &m_f;
        Qix::BaseTextFormat *m_format = nullptr;
    };

    std::unique_ptr<Qix::EncodingOptionsDialog> createEncodingOptions() override
    {
        return std::make_unique<Options>(*this);
    }

    std::optional<Choice> answer;
    QList<Qix::BaseTextFormat *> shownFor;
};

// Where a wizard's file dialog starts: the wizard's own file first, then the document's,
// then the one the program remembers.
struct StartFolderCase
{
    const char *name;
    bool ownFile;
    bool savedDocument;
    bool remembered;
    const char *folder; ///< below the test folder; "" for the dialog's own default
};

class WizardTest : public FormatsTest
{
public:
    // The start folder a StartFolderCase expects.
    QString startFolder(const StartFolderCase &c) const
    {
        const QString folder = QString::fromLatin1(c.folder);
        return folder.isEmpty() ? QString() : QDir::cleanPath(QDir(dir.path()).filePath(folder));
    }

    // A document saved as name in the test folder, opened from there.
    std::unique_ptr<Qix::TranscriptDocument> savedDocument(const QString &name,
                                                           const QString &text)
    {
        std::unique_ptr<Qix::TranscriptDocument> unsaved = document(text);
        const QString file = path(name);
        EXPECT_TRUE(unsaved->writeVersion2(file, false));
        auto opened = Qix::TranscriptDocument::openFile(file, services);
        EXPECT_TRUE(opened) << file.toStdString();
        return opened ? std::move(opened).value() : std::move(unsaved);
    }

    // The window as the user sees it, kept in $QIX_SHOT_DIR when that is set.
    static QImage shot(QWidget &window, const QString &name)
    {
        window.show();
        QCoreApplication::processEvents();
        const QImage picture = window.grab().toImage();
        keepShot(picture, name + QStringLiteral(".png"));
        return picture;
    }

    Qix::ScriptedDialogRunner runner;
    EncodingFactory factory;
    Qix::BugReportSources sources;
    Qix::DialogUtilities utilities{runner, factory, sources};
};

// A factory that makes the real wizard of a test, for the openers.
template<typename Wizard, typename Role> class WizardFactory : public EncodingFactory
{
public:
    explicit WizardFactory(WizardTest &t)
        : m_t(t)
    {}
    std::unique_ptr<Qix::ExportWizardDialog> createExportWizard() override
    {
        if constexpr (std::is_same_v<Role, Qix::ExportWizardDialog>)
            return std::make_unique<Wizard>(m_t.utilities, m_t.runner);
        return nullptr;
    }
    std::unique_ptr<Qix::ImportWizardDialog> createImportWizard() override
    {
        if constexpr (std::is_same_v<Role, Qix::ImportWizardDialog>)
            return std::make_unique<Wizard>(m_t.utilities, m_t.runner);
        return nullptr;
    }

private:
    WizardTest &m_t;
};
