/*
 * Gives the document tests their surroundings: scripted dialogs, preferences, a list of recent
 * files, file helpers and recorders for signals and broadcast messages. A test builds its
 * documents from the services of DocumentTestServices, sets a dialog answer before a save asks for
 * one, and afterwards reads what the lists and recorders gathered. Nothing here clears those
 * lists, so their counts include earlier steps of the same test.
 */
#pragma once

#include "base/zyl_listener.h"
#include "base/zyl_message.h"
#include "transcript/documentdialogs.h"
#include "transcript/documentpreferences.h"
#include "transcript/documentservices.h"

#include "support/printers.h"

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QStringList>
#include <QVariantList>

#include <optional>

// Answers the document's dialogs from a script and records what was asked.
class ScriptedDocumentDialogs : public Qix::DocumentDialogs
{
public:
    std::optional<QString> saveDocumentAs(const QString &currentFile,
                                          const QString &suggestedName) override
    {
        askedCurrentFile = currentFile;
        suggestedNames.append(suggestedName);
        // Empty until a test sets it, which the document takes as a cancelled dialog. Once set,
        // the same answer serves later questions too.
        return saveAnswer;
    }

    void displayMessage(const QString &message, const QString &, const QString &title) override
    {
        messages.append(title + QStringLiteral(": ") + message);
    }

    std::optional<QString> saveAnswer;
    QString askedCurrentFile;
    QStringList suggestedNames;
    QStringList messages;
};

// Preferences, dialogs and services for one test; backups and recent files are optional.
struct DocumentTestServices
{
    Qix::DefaultDocumentPreferences preferences;
    ScriptedDocumentDialogs dialogs;
    QStringList recentFiles;
    // Declared after the members it refers to, since members are built in that order. The lambda
    // holds this, so a copied struct would still append to the first one's recentFiles.
    Qix::DocumentServices services{preferences,
                                   &dialogs,
                                   nullptr,
                                   nullptr,
                                   [this](const QString &file) { recentFiles.append(file); },
                                   {}};
};

// An empty result means either an empty file or one that could not be opened.
inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Does not create missing folders: the open fails and the result is false.
inline bool writeAll(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// Records every emission of a signal with its arguments (a small stand-in for QSignalSpy).
class SignalRecorder
{
public:
    template<typename Sender, typename... Args>
    SignalRecorder(Sender *sender, void (Sender::*signal)(Args...))
    {
        // With m_context as receiver the connection ends with the recorder, even if the sender
        // lives on.
        QObject::connect(sender, signal, &m_context, [this](Args... args) {
            m_calls.append(QVariantList{QVariant::fromValue(args)...});
        });
    }

    qsizetype count() const { return m_calls.size(); }
    const QVariantList &at(qsizetype index) const { return m_calls.at(index); }

private:
    QObject m_context;
    QList<QVariantList> m_calls;
};

// Records each message heard as one line: its type and parameters, separated by spaces.
class MessageRecorder : public Qix::ZYL_Listener
{
public:
    void handleMessage(const Qix::ZYL_Message &message) override
    {
        QString line = message.getType();
        for (const QVariant &param : message.params())
            line += u' ' + param.toString();
        lines.append(line);
        // Appended together with lines, so one index in both lists belongs to one message.
        senders.append(message.getSender());
    }

    QStringList lines;
    QList<QObject *> senders;
};
