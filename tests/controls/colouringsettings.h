#pragma once

#include "controls/transcriptsyntaxmanager.h"
#include "controls/transcriptsyntaxwindow.h"
#include "storage/apppreferences.h"
#include "storage/preferencesenvironment.h"
#include "transcript/documentpreferences.h"
#include "transcript/documentservices.h"
#include "transcript/transcriptdocument.h"

#include <QObject>

// The appearance as the preferences see it, light until a test says otherwise.
class TestAppearance : public Qix::PreferencesEnvironment
{
public:
    bool darkAppearance() const override { return dark; }
    bool dark = false;
};

// A document window as the colouring reaches it: a QObject with its document.
class TestTranscriptWindow : public QObject, public Qix::TranscriptSyntaxWindow
{
public:
    explicit TestTranscriptWindow(Qix::DocumentServices &services)
        : document(services)
    {}
    const Qix::TranscriptDocument *getDocument() const override { return &document; }
    Qix::TranscriptDocument document;
};

// Preferences (time codes in blue), a document and its window for one test.
struct ColouringSettings
{
    ColouringSettings() { preferences.setTimecodeColorName(QStringLiteral("blue")); }

    TestAppearance appearance;
    Qix::AppPreferences preferences{nullptr, &appearance};
    Qix::DefaultDocumentPreferences documentPreferences;
    Qix::DocumentServices services{documentPreferences, nullptr, nullptr, nullptr, {}, {}};
    TestTranscriptWindow window{services};
};

// The opaque run colour of a named colour.
inline quint32 namedRunColor(const char *name, bool dark = false)
{
    return Qix::TranscriptSyntaxManager::runColor(
        *Qix::AppPreferences::textColor(QString::fromLatin1(name), dark));
}
