/*
 * Looks words up in a Hunspell dictionary and remembers each verdict until the cache fills up.
 * open() is the way in: it checks the name and both files before it builds the speller, then picks
 * the encoding that encoded() and decoded() use between QString and the dictionary's bytes.
 * isCorrect() asks the speller only about words missing from m_known, while suggestions() asks it
 * on each call.
 */
#include "controls/hunspellchecker.h"

#include "storage/apppreferences.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

#include <hunspell.hxx>

using namespace Qt::StringLiterals;

namespace Qix {

// Answers kept before the cache starts again; a transcript's vocabulary stays well below.
static constexpr qsizetype KnownWordsLimit = 50000;

QString HunspellChecker::systemFolder()
{
    return u"/usr/share/hunspell"_s;
}

QString HunspellChecker::dictionaryName(const AppPreferences &preferences)
{
    return preferences.getString(u"spell.dictionary"_s, u"en_US"_s);
}

Result<std::unique_ptr<HunspellChecker>> HunspellChecker::open(const QString &folder,
                                                               const QString &name)
{
    static const QRegularExpression plainName(u"^[A-Za-z0-9_-]+$"_s);
    // Neither "/" nor "." matches, so "../en_US" is refused before a path is built from it.
    if (!plainName.match(name).hasMatch()) {
        return makeError(ErrorCode::InvalidInput,
                         u"\"%1\" is not the name of a spelling dictionary."_s.arg(name));
    }
    const QDir dir(folder);
    const QString aff = dir.filePath(name + u".aff"_s);
    const QString dic = dir.filePath(name + u".dic"_s);
    for (const QString &file : {aff, dic}) {
        if (!QFileInfo(file).isFile()) {
            return makeError(ErrorCode::NotFound,
                             u"The spelling dictionary file \"%1\" is missing."_s.arg(file));
        }
    }
    auto speller = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(),
                                              QFile::encodeName(dic).constData());
    QByteArray encoding = QByteArray::fromStdString(speller->get_dict_encoding());
    // An encoding Qt has no converter for would leave encoded() and decoded() with an invalid one,
    // so UTF-8 takes its place.
    if (!QStringEncoder(encoding.constData()).isValid())
        encoding = "UTF-8";
    // The constructor is private, which rules out make_unique here.
    return std::unique_ptr<HunspellChecker>(
        new HunspellChecker(std::move(speller), std::move(encoding)));
}

HunspellChecker::HunspellChecker(std::unique_ptr<Hunspell> speller, QByteArray encoding)
    : m_speller(std::move(speller))
    , m_encoding(std::move(encoding))
{}

// Defined here because the header only declares Hunspell, and unique_ptr needs the complete type
// to delete it.
HunspellChecker::~HunspellChecker() = default;

std::string HunspellChecker::encoded(const QString &word) const
{
    QStringEncoder encoder(m_encoding.constData());
    const QByteArray bytes = encoder.encode(word);
    return bytes.toStdString();
}

QString HunspellChecker::decoded(const std::string &word) const
{
    QStringDecoder decoder(m_encoding.constData());
    return decoder.decode(QByteArrayView(word.data(), qsizetype(word.size())));
}

bool HunspellChecker::isCorrect(const QString &word)
{
    const auto known = m_known.constFind(word);
    if (known != m_known.constEnd())
        return *known;
    // The whole cache goes at once; no order of use is kept that could pick single entries.
    if (m_known.size() >= KnownWordsLimit)
        m_known.clear();
    const bool correct = m_speller->spell(encoded(word));
    m_known.insert(word, correct);
    return correct;
}

QStringList HunspellChecker::suggestions(const QString &word)
{
    QStringList result;
    for (const std::string &suggestion : m_speller->suggest(encoded(word)))
        result.append(decoded(suggestion));
    return result;
}

} // namespace Qix
