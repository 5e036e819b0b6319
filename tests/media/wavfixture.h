/*
 * Puts together the bytes of a WAV file in memory, well formed or damaged, and writes them out for
 * a reader to open. The chainable calls append in the order they are made, and no size is
 * corrected afterwards.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

// Builds RIFF/WAVE bytes chunk by chunk for header tests.
class WavBytes
{
public:
    explicit WavBytes(const QByteArray &riff = "RIFF", quint32 riffSize = 0xFFFF,
                      const QByteArray &wave = "WAVE")
    {
        m_bytes = riff;
        u32(riffSize);
        m_bytes += wave;
    }

    // Without a declared size the real one is written and odd data gets a pad byte: abc becomes 4
    // + 4 + 3 + 1 = 12 bytes. A declared size is written as it stands, with no pad, so it may
    // disagree with the data.
    WavBytes &chunk(const QByteArray &id, const QByteArray &data, qint64 declared = -1)
    {
        m_bytes += id;
        u32(declared < 0 ? quint32(data.size()) : quint32(declared));
        m_bytes += data;
        if (data.size() % 2 == 1 && declared < 0)
            m_bytes += '\0';
        return *this;
    }

    static QByteArray fmt(quint16 tag, quint16 channels, quint32 rate, quint32 byteRate,
                          quint16 align, quint16 bits)
    {
        QByteArray b(16, '\0');
        qToLittleEndian(tag, b.data());
        qToLittleEndian(channels, b.data() + 2);
        qToLittleEndian(rate, b.data() + 4);
        qToLittleEndian(byteRate, b.data() + 8);
        qToLittleEndian(align, b.data() + 12);
        qToLittleEndian(bits, b.data() + 14);
        return b;
    }

    // One 16-bit channel takes 2 bytes a sample, hence the byte rate of rate * 2.
    static QByteArray pcmFmt(quint32 rate = 8000) { return fmt(1, 1, rate, rate * 2, 2, 16); }

    static QByteArray bext(const QByteArray &description, const QByteArray &dateTime,
                           quint64 timeReference, quint16 version, const QByteArray &history = {})
    {
        // Each replace puts in as many bytes as it takes out, so the later offsets hold; the
        // history starts at byte 602.
        QByteArray b(602, '\0');
        b.replace(0, description.size(), description);
        b.replace(256, 6, "Origin");
        b.replace(288, 3, "Ref");
        b.replace(320, dateTime.size(), dateTime);
        qToLittleEndian(timeReference, b.data() + 338);
        qToLittleEndian(version, b.data() + 346);
        return b + history;
    }

    WavBytes &raw(const QByteArray &bytes)
    {
        m_bytes += bytes;
        return *this;
    }

    const QByteArray &bytes() const { return m_bytes; }

    bool write(const QString &path) const
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate)
               && f.write(m_bytes) == m_bytes.size();
    }

private:
    void u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        m_bytes.append(b, 4);
    }

    QByteArray m_bytes;
};
