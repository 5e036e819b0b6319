#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace Qix {

/// The CEA-608 (line 21) conversion tables of the SCC format: every entity (one character, or a
/// mnemonic in braces such as "{RCL}" or "{1500}") with its code on each caption channel, and
/// the reverse table from code words to entities. A code is written as the odd-parity form of
/// each byte in two lowercase hexadecimal digits: basic characters are one byte on every
/// channel; special and extended characters, mid-row codes, tab offsets and preamble addresses
/// add 0x08 to the first byte on channels 2 and 4; the miscellaneous control codes have a first
/// byte of their own on each channel. Built once; read-only afterwards.
class SCCTables
{
public:
    static constexpr int BasicCount = 96;
    static constexpr int TwoChannelCount = 579;
    static constexpr int FourChannelCount = 16;
    static constexpr int EntityCount = BasicCount + TwoChannelCount + FourChannelCount;

    SCCTables();

    /// The code of a mnemonic (letter case ignored) on channel 1 to 4; none without one.
    std::optional<QString> mnemonicCode(int channel, QStringView mnemonic) const;
    /// The code of a single character (letter case counts) on channel 1 to 4; none without one.
    std::optional<QString> characterCode(int channel, char32_t character) const;
    /// The entity of a code word or byte in either letter case; none when the table has none.
    /// Control codes are found in their channel-1 and channel-2 forms only.
    std::optional<QString> entity(QStringView hex) const;
    /// For an extended character (either extended set, mnemonics such as "{copy}" included):
    /// the basic character a decoder without the extended sets shows in its place, which is
    /// written before it. None for every other entity.
    std::optional<char32_t> fallback(QStringView entity) const;
    /// The odd-parity form of a 7-bit value as two lowercase hexadecimal digits.
    QString parity(int value) const { return m_oddParity[value & 0x7F]; }

    /// The table key of an entity: a mnemonic is its own key (folded, so that letter case is
    /// ignored); a single character is keyed by its code point, so "A" and "a" differ.
    static QString entityKey(QStringView entity);

    /// Entities entered, for the tables' checks.
    qsizetype entityCount() const { return m_entityToChannel[0].size(); }
    qsizetype reverseCount() const { return m_hexToEntity.size(); }

private:
    void buildOddParityTable();
    void buildLookupTables();
    void mapChar(int code, const QString &entity);
    void mapCharTwoChannels(int code, const QString &entity);
    void mapCharFourChannels(int code, const QString &entity);
    void mapPreambleRow(int base, int row);
    void enter(int channel, const QString &entity, const QString &code);

    std::array<QString, 128> m_oddParity;
    QHash<QString, QString> m_hexToEntity;
    std::array<QHash<QString, QString>, 4> m_entityToChannel;
    QHash<QString, char32_t> m_fallback; // entity key to basic character
};

} // namespace Qix
