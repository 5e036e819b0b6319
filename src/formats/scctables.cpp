#include "formats/scctables.h"

#include "base/qixassert.h"

#include <bit>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

// One entry of a code range: a mnemonic, or (when mnemonic is null) the character.
struct Entity
{
    char32_t character;
    const char16_t *mnemonic = nullptr;
};

constexpr Entity m(const char16_t *mnemonic)
{
    return Entity{0, mnemonic};
}

// 0x20 to 0x7F: ASCII, but for the accented letters in the places of "*", "\", "^", "_", "`",
// "{", "}" and "~", and the division sign and solid block, which have mnemonics.
constexpr char32_t kBasicReplaced[][2] = {
    {0x2A, U'á'}, {0x5C, U'é'}, {0x5E, U'í'}, {0x5F, U'ó'},
    {0x60, U'ú'}, {0x7B, U'ç'}, {0x7D, U'Ñ'}, {0x7E, U'ñ'},
};

// 0x1130 to 0x113F.
constexpr Entity kSpecial[16] = {
    m(u"{reg}"), m(u"{deg}"), m(u"{1/2}"), {U'¿'}, m(u"{tm}"), {U'¢'}, {U'£'}, m(u"{note}"),
    {U'à'},      m(u"{ts}"),  {U'è'},      {U'â'}, {U'ê'},     {U'î'}, {U'ô'}, {U'û'},
};

// 0x1220 to 0x123F, eight to a line.
// clang-format off
constexpr Entity kExtended12[32] = {
    {U'Á'}, {U'É'}, {U'Ó'}, {U'Ú'}, {U'Ü'}, {U'ü'}, {U'\u2018'}, {U'¡'},
    {U'*'}, {U'\u2019'}, {U'\u2014'}, m(u"{copy}"), m(u"{sm}"), {U'\u2022'}, {U'\u201C'}, {U'\u201D'},
    {U'À'}, {U'Â'}, {U'Ç'}, {U'È'}, {U'Ê'}, {U'Ë'}, {U'ë'}, {U'Î'},
    {U'Ï'}, {U'ï'}, {U'Ô'}, {U'Ù'}, {U'ù'}, {U'Û'}, {U'\u00AB'}, {U'\u00BB'},
};
// clang-format on

// 0x1320 to 0x133F.
constexpr Entity kExtended13[32] = {
    {U'Ã'}, {U'ã'},     {U'Í'},     {U'Ì'},  {U'ì'},     {U'Ò'},     {U'ò'},      {U'Õ'},
    {U'õ'}, m(u"{lb}"), m(u"{rb}"), {U'\\'}, {U'^'},     {U'_'},     {U'\u00A6'}, {U'~'},
    {U'Ä'}, {U'ä'},     {U'Ö'},     {U'ö'},  {U'ß'},     {U'¥'},     {U'\u00A4'}, {U'|'},
    {U'Å'}, {U'å'},     {U'Ø'},     {U'ø'},  m(u"{ul}"), m(u"{ur}"), m(u"{ll}"),  m(u"{lr}"),
};

// The basic character that stands before each extended character, in the order of the two
// ranges above. A decoder that knows the extended sets deletes the character before an
// extended one and writes the extended one in its place; one that does not shows this
// character. The nearest letter or sign of the basic set, never a blank: a blank typed before
// a sign must stay on screen.
// clang-format off
constexpr char16_t kFallback12[33] = u"AEOUUu'!" u"+'-cs.\"\"" u"AACEEEeI" u"IiOUuU\"\"";
constexpr char16_t kFallback13[33] = u"AaIIiOoO" u"o[]/'-!-" u"AaOosYo!" u"AaOo++++";
// clang-format on

// 0x1120 to 0x112F.
constexpr const char16_t *kMidRow[16] = {
    u"{Wh}", u"{WhU}", u"{Gr}", u"{GrU}", u"{Bl}", u"{BlU}", u"{Cy}", u"{CyU}",
    u"{R}",  u"{RU}",  u"{Y}",  u"{YU}",  u"{Ma}", u"{MaU}", u"{I}",  u"{IU}",
};

// 0x1420 to 0x142F.
constexpr const char16_t *kControl[16] = {
    u"{RCL}", u"{BS}",  u"{AOF}", u"{AON}", u"{DER}", u"{RU2}", u"{RU3}", u"{RU4}",
    u"{FON}", u"{RDC}", u"{TR}",  u"{RTD}", u"{EDM}", u"{CR}",  u"{ENM}", u"{EOC}",
};

// 0x1721 to 0x1723.
constexpr const char16_t *kTabOffsets[3] = {u"{TO1}", u"{TO2}", u"{TO3}"};

// The first code of rows 1 to 15.
constexpr int kRowBase[15] = {
    0x1140, 0x1160, 0x1240, 0x1260, 0x1540, 0x1560, 0x1640, 0x1660,
    0x1740, 0x1760, 0x1040, 0x1340, 0x1360, 0x1440, 0x1460,
};

// The attributes of the 32 preamble codes of a row, in code order.
// clang-format off
constexpr const char16_t *kPreambleAttributes[32] = {
    u"Wh", u"WhU", u"Gr", u"GrU", u"Bl", u"BlU", u"Cy", u"CyU",
    u"R", u"RU", u"Y", u"YU", u"Ma", u"MaU", u"WhI", u"WhIU",
    u"00", u"00U", u"04", u"04U", u"08", u"08U", u"12", u"12U",
    u"16", u"16U", u"20", u"20U", u"24", u"24U", u"28", u"28U",
};
// clang-format on

QString text(const Entity &entity)
{
    if (entity.mnemonic)
        return QString::fromUtf16(entity.mnemonic);
    const char32_t point = entity.character;
    return QString::fromUcs4(&point, 1);
}

} // namespace

SCCTables::SCCTables()
{
    buildOddParityTable();
    buildLookupTables();
}

QString SCCTables::entityKey(QStringView entity)
{
    const QList<uint> points = entity.toUcs4();
    if (points.size() == 1)
        return QString::number(points.first());
    return entity.toString().toCaseFolded();
}

std::optional<QString> SCCTables::mnemonicCode(int channel, QStringView mnemonic) const
{
    QIX_ASSERT(channel >= 1 && channel <= 4, return std::nullopt);
    const auto &table = m_entityToChannel[channel - 1];
    const auto it = table.constFind(entityKey(mnemonic));
    if (it == table.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<QString> SCCTables::characterCode(int channel, char32_t character) const
{
    return mnemonicCode(channel, QString::fromUcs4(&character, 1));
}

std::optional<QString> SCCTables::entity(QStringView hex) const
{
    const auto it = m_hexToEntity.constFind(hex.toString().toLower());
    if (it == m_hexToEntity.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<char32_t> SCCTables::fallback(QStringView entity) const
{
    const auto it = m_fallback.constFind(entityKey(entity));
    if (it == m_fallback.constEnd())
        return std::nullopt;
    return *it;
}

void SCCTables::buildOddParityTable()
{
    for (int v = 0; v < 128; ++v) {
        const int withParity = std::popcount(static_cast<unsigned>(v)) % 2 == 0 ? v + 128 : v;
        m_oddParity[v] = u"%1"_s.arg(withParity, 2, 16, QLatin1Char('0'));
    }
}

void SCCTables::buildLookupTables()
{
    for (int code = 0x20; code <= 0x7F; ++code) {
        char32_t character = static_cast<char32_t>(code);
        for (const auto &replaced : kBasicReplaced) {
            if (replaced[0] == character)
                character = replaced[1];
        }
        if (code == 0x7C)
            mapChar(code, u"{div}"_s);
        else if (code == 0x7F)
            mapChar(code, u"{block}"_s);
        else
            mapChar(code, QString::fromUcs4(&character, 1));
    }
    for (int i = 0; i < 16; ++i)
        mapCharTwoChannels(0x1130 + i, text(kSpecial[i]));
    for (int i = 0; i < 32; ++i) {
        mapCharTwoChannels(0x1220 + i, text(kExtended12[i]));
        m_fallback.insert(entityKey(text(kExtended12[i])), kFallback12[i]);
    }
    for (int i = 0; i < 32; ++i) {
        mapCharTwoChannels(0x1320 + i, text(kExtended13[i]));
        m_fallback.insert(entityKey(text(kExtended13[i])), kFallback13[i]);
    }
    for (int i = 0; i < 16; ++i)
        mapCharTwoChannels(0x1120 + i, QString::fromUtf16(kMidRow[i]));
    for (int i = 0; i < 16; ++i)
        mapCharFourChannels(0x1420 + i, QString::fromUtf16(kControl[i]));
    for (int i = 0; i < 3; ++i)
        mapCharTwoChannels(0x1721 + i, QString::fromUtf16(kTabOffsets[i]));
    for (int row = 1; row <= 15; ++row)
        mapPreambleRow(kRowBase[row - 1], row);
}

void SCCTables::enter(int channel, const QString &entity, const QString &code)
{
    m_entityToChannel[channel - 1].insert(entityKey(entity), code);
}

void SCCTables::mapChar(int code, const QString &entity)
{
    const QString c = parity(code);
    m_hexToEntity.insert(c, entity);
    for (int channel = 1; channel <= 4; ++channel)
        enter(channel, entity, c);
}

void SCCTables::mapCharTwoChannels(int code, const QString &entity)
{
    const int high = code >> 8;
    const QString a = parity(high) + parity(code & 0xFF);
    const QString b = parity(high + 0x08) + parity(code & 0xFF);
    m_hexToEntity.insert(a, entity);
    m_hexToEntity.insert(b, entity);
    enter(1, entity, a);
    enter(3, entity, a);
    enter(2, entity, b);
    enter(4, entity, b);
}

void SCCTables::mapCharFourChannels(int code, const QString &entity)
{
    const int high = code >> 8;
    const QString low = parity(code & 0xFF);
    constexpr int kHighOffset[4] = {0x00, 0x08, 0x01, 0x09};
    for (int channel = 1; channel <= 4; ++channel)
        enter(channel, entity, parity(high + kHighOffset[channel - 1]) + low);
    m_hexToEntity.insert(parity(high) + low, entity);
    m_hexToEntity.insert(parity(high + 0x08) + low, entity);
}

void SCCTables::mapPreambleRow(int base, int row)
{
    const QString rowText = u"%1"_s.arg(row, 2, 10, QLatin1Char('0'));
    for (int i = 0; i < 32; ++i) {
        mapCharTwoChannels(base + i,
                           u"{"_s + rowText + QString::fromUtf16(kPreambleAttributes[i]) + u"}"_s);
    }
}

} // namespace Qix
