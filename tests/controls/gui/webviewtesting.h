#pragma once

#include "base/applocations.h"
#include "controls/gui/customwebview.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace webviewtesting {

/// How long a page may take to load or answer in these tests.
inline constexpr int LoadTimeoutMs = 60000;

/// An object or array as compact JSON text.
inline QString compact(const QJsonValue &value)
{
    return QString::fromUtf8(value.isArray()
                                 ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                 : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
}

/// A resources folder of its own with the test pages in its "html" folder, so that tests can
/// add files and links beside them.
class WebViewTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { Qix::CustomWebView::prepareEngine(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_resources.isValid());
        const QDir source(QStringLiteral(TEST_DATA_DIR "/html"));
        QDir(m_resources.path()).mkpath(QStringLiteral("html"));
        for (const QString &name : source.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(source.filePath(name), htmlFolder() + u'/' + name));
        Qix::AppLocations::setResourcesFolder(m_resources.path());
    }
    void TearDown() override { Qix::AppLocations::setResourcesFolder(QString()); }

    QString htmlFolder() const { return m_resources.path() + QStringLiteral("/html"); }
    QString resourcesFolder() const { return m_resources.path(); }

private:
    QTemporaryDir m_resources;
};

/// Every page message a view raised, as compact JSON text.
class MessageLog
{
public:
    explicit MessageLog(Qix::CustomWebView &view)
    {
        QObject::connect(&view, &Qix::CustomWebView::JavaScriptMessage, &m_context,
                         [this](const QJsonValue &message) { m_messages.append(message); });
    }
    const QList<QJsonValue> &messages() const { return m_messages; }
    QStringList texts() const
    {
        QStringList out;
        for (const QJsonValue &message : m_messages)
            out.append(compact(message));
        return out;
    }
    /// Waits until a message with this name arrived; true when it did.
    bool waitFor(const QString &name, int timeoutMs = LoadTimeoutMs) const
    {
        return QTest::qWaitFor([&] { return has(name); }, timeoutMs);
    }
    bool has(const QString &name) const
    {
        for (const QJsonValue &message : m_messages)
            if (message.toObject().value(QStringLiteral("name")).toString() == name)
                return true;
        return false;
    }
    void clear() { m_messages.clear(); }

private:
    QObject m_context;
    QList<QJsonValue> m_messages;
};

} // namespace webviewtesting
