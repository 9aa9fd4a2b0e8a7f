/*
 * Computes a CRC-32 over data that arrives in pieces. The tables are built at compile time; add()
 * uses them for eight bytes a round, then takes the rest singly. The state carries over between
 * calls, so the result does not depend on where the pieces are cut.
 */
#include "downloads/Crc32.h"

#include <array>

namespace {

using Tables = std::array<std::array<quint32, 256>, 8>;

// Slicing by eight: table k gives the remainder of a byte followed by k zero bytes, so that eight bytes take eight
// look-ups and no loop over bits.
constexpr Tables makeTables()
{
    Tables tables {};
    for (quint32 byte = 0; byte < 256; ++byte) {
        quint32 remainder = byte;
        for (int bit = 0; bit < 8; ++bit)
            remainder = (remainder >> 1) ^ ((remainder & 1) ? 0xEDB88320U : 0U);
        tables[0][byte] = remainder;
    }
    // Table 0 must be complete before this pass, because each step looks up an arbitrary entry of
    // it.
    for (quint32 byte = 0; byte < 256; ++byte)
        for (size_t k = 1; k < tables.size(); ++k)
            tables[k][byte] = (tables[k - 1][byte] >> 8) ^ tables[0][tables[k - 1][byte] & 0xFF];
    return tables;
}

constexpr Tables tables = makeTables();

quint32 littleWord(const uchar* at)
{
    return quint32(at[0]) | quint32(at[1]) << 8 | quint32(at[2]) << 16 | quint32(at[3]) << 24;
}

} // namespace

void Crc32::add(QByteArrayView bytes)
{
    const auto* at = reinterpret_cast<const uchar*>(bytes.data());
    qsizetype left = bytes.size();
    quint32 state = m_state;
    for (; left >= 8; at += 8, left -= 8) {
        // The state covers four bytes, so it is folded into the first word only.
        const quint32 low = littleWord(at) ^ state;
        const quint32 high = littleWord(at + 4);
        // The first byte has seven more after it and takes table 7; the eighth has none and takes
        // table 0.
        state = tables[7][low & 0xFF] ^ tables[6][(low >> 8) & 0xFF] ^ tables[5][(low >> 16) & 0xFF]
            ^ tables[4][low >> 24] ^ tables[3][high & 0xFF] ^ tables[2][(high >> 8) & 0xFF]
            ^ tables[1][(high >> 16) & 0xFF] ^ tables[0][high >> 24];
    }
    for (; left > 0; ++at, --left)
        state = (state >> 8) ^ tables[0][(state ^ *at) & 0xFF];
    m_state = state;
}

quint32 Crc32::of(QByteArrayView bytes)
{
    Crc32 crc;
    crc.add(bytes);
    return crc.value();
}
