#pragma once

#include "base/result.h"
#include "controls/spellchecker.h"

#include <QByteArray>
#include <QHash>

#include <memory>

class Hunspell;

namespace Qix {

class AppPreferences;

/// Spell checking with a Hunspell dictionary (an .aff and a .dic file). Answers are kept, so
/// checking the same words again is cheap.
class HunspellChecker final : public SpellChecker
{
public:
    /// Where Debian's hunspell-* packages put their dictionaries.
    static QString systemFolder();
    /// The dictionary setting: "spell.dictionary", "en_US" when it is not set.
    static QString dictionaryName(const AppPreferences &preferences);

    /// The dictionary name.aff / name.dic of folder. The name is a file name without folders
    /// (letters, digits, "_" and "-"); anything else, or a missing file, is an error.
    static Result<std::unique_ptr<HunspellChecker>> open(const QString &folder,
                                                         const QString &name);
    ~HunspellChecker() override;

    bool isCorrect(const QString &word) override;
    QStringList suggestions(const QString &word) override;

private:
    HunspellChecker(std::unique_ptr<Hunspell> speller, QByteArray encoding);
    std::string encoded(const QString &word) const;
    QString decoded(const std::string &word) const;

    std::unique_ptr<Hunspell> m_speller;
    QByteArray m_encoding;
    QHash<QString, bool> m_known;
};

} // namespace Qix
