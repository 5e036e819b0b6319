#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace Qix {

class MediaProvider;

/// A snapshot of what a provider knows about its medium, as named sections ("general",
/// "features", "audio", "video", "misc") of label/value texts. Fixed once built.
class MediaInformation
{
public:
    using Pair = QPair<QString, QString>;

    explicit MediaInformation(const MediaProvider &provider);

    const QStringList &sectionNames() const { return m_sectionNames; }
    bool hasSection(const QString &name) const { return m_sections.contains(name); }
    /// The pairs of a section in order; empty for a name that is no section.
    QList<Pair> getSection(const QString &name) const { return m_sections.value(name); }
    /// Every section as an object of its labels, in expanded (indented) JSON.
    QString toJsonString() const;

    static QString boolToString(bool value);

private:
    void addSection(const QString &name, const QList<Pair> &pairs);

    QStringList m_sectionNames;
    QHash<QString, QList<Pair>> m_sections;
};

} // namespace Qix
