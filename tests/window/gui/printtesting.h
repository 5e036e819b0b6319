#pragma once

// Reading printed PDF files back with poppler's tools (poppler-utils, installed by the set-up):
// their text, page count, word boxes and pages as pictures.
#include <QDir>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

namespace QixTest {

// The tool's standard output; none when the tool is missing or fails.
inline std::optional<QByteArray> runPdfTool(const QString &name, const QStringList &arguments)
{
    const QString tool = QStandardPaths::findExecutable(name);
    if (tool.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

inline bool havePdfTools()
{
    for (const char *tool : {"pdftotext", "pdfinfo", "pdftoppm"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    }
    return true;
}

// The text of a PDF file as pdftotext reads it; none when the tool is missing.
inline std::optional<QString> pdfText(const QString &file)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return std::nullopt;
    const std::optional<QByteArray> out
        = runPdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    return out ? QString::fromUtf8(*out) : QString();
}

inline int pdfPageCount(const QString &file)
{
    const std::optional<QByteArray> out = runPdfTool(QStringLiteral("pdfinfo"), {file});
    if (!out)
        return -1;
    static const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"),
                                          QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = pages.match(QString::fromUtf8(*out));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// One word of a page as pdftotext -bbox places it, in points from the page's top left.
struct PdfWord
{
    int page = 0; // from 1
    QRectF box;
    QString text;
};

inline QList<PdfWord> pdfWords(const QString &file)
{
    QList<PdfWord> words;
    const std::optional<QByteArray> out
        = runPdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    if (!out)
        return words;
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    int page = 0;
    for (const QString &line : QString::fromUtf8(*out).split(u'\n')) {
        if (line.contains(QStringLiteral("<page ")))
            ++page;
        const QRegularExpressionMatch m = word.match(line);
        if (m.hasMatch())
            words.append({page,
                          QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                 QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                          m.captured(5)});
    }
    return words;
}

// The page (from 1) at 72 dots to the inch, so that a pixel is a point; null on failure.
inline QImage pdfPageImage(const QString &file, int page)
{
    QTemporaryDir dir;
    const QString base = QDir(dir.path()).filePath(QStringLiteral("page"));
    const QString number = QString::number(page);
    if (!runPdfTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"),
                                                 QStringLiteral("-png"), QStringLiteral("-f"),
                                                 number, QStringLiteral("-l"), number,
                                                 QStringLiteral("-singlefile"), file, base}))
        return {};
    return QImage(base + QStringLiteral(".png"));
}

} // namespace QixTest
