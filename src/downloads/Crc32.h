#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// The CRC-32 that zip archives give each entry (ISO-HDLC: reflected polynomial 0xEDB88320, all ones in and out), fed
// piece by piece.
class Crc32
{
public:
    void add(QByteArrayView bytes);
    quint32 value() const { return ~m_state; }

    static quint32 of(QByteArrayView bytes);

private:
    quint32 m_state = 0xFFFFFFFF;
};
