#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <cstring>
#include <optional>

// The content that the kill test writes for a generation: a header naming the generation, then
// blocks that depend on it, so a cut or a mix of two generations never matches any generation.
namespace SwapContent {

inline qsizetype sizeOf(qint64 generation, qsizetype baseSize)
{
    return baseSize + (generation % 7) * 4093;
}

inline QByteArray make(qint64 generation, qsizetype baseSize)
{
    QByteArray data = "generation " + QByteArray::number(generation) + "\n";
    const qsizetype size = sizeOf(generation, baseSize);
    const qsizetype header = data.size();
    data.resize(size);
    quint64 state = quint64(generation) * 0x9E3779B97F4A7C15ull + 1;
    for (qsizetype i = header; i < size; i += 8) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        std::memcpy(data.data() + i, &state, size_t(qMin<qsizetype>(8, size - i)));
    }
    return data;
}

/// The generation whose complete content data is, or nothing.
inline std::optional<qint64> generationOf(const QByteArray &data, qsizetype baseSize)
{
    if (!data.startsWith("generation "))
        return std::nullopt;
    const qsizetype end = data.indexOf('\n');
    if (end < 0)
        return std::nullopt;
    bool ok = false;
    const qint64 generation = data.mid(11, end - 11).toLongLong(&ok);
    if (!ok || generation < 0 || data != make(generation, baseSize))
        return std::nullopt;
    return generation;
}

} // namespace SwapContent
