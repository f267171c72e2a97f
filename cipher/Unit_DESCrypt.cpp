#include "Unit_DESCrypt.h"

#include <cstddef>
#include <cstring>
#include <utility>

namespace qorvanel::cipher {

namespace {

// FIPS 46-3 tables, 1-based bit positions.
constexpr std::array<std::uint8_t, 64> IP = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
                                             62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
                                             57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
                                             61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};

constexpr std::array<std::uint8_t, 64> IPInverse = {40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
                                                    38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
                                                    36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
                                                    34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};

constexpr std::array<std::uint8_t, 48> Expansion = {32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  8,  9,  10, 11,
                                                    12, 13, 12, 13, 14, 15, 16, 17, 16, 17, 18, 19, 20, 21, 20, 21,
                                                    22, 23, 24, 25, 24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};

constexpr std::array<std::uint8_t, 32> Permutation = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                                                      2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};

constexpr std::array<std::uint8_t, 56> PC1 = {
    57, 49, 41, 33, 25, 17, 9,  1, 58, 50, 42, 34, 26, 18, 10, 2, 59, 51, 43, 35, 27, 19, 11, 3, 60, 52, 44, 36,
    63, 55, 47, 39, 31, 23, 15, 7, 62, 54, 46, 38, 30, 22, 14, 6, 61, 53, 45, 37, 29, 21, 13, 5, 28, 20, 12, 4};

constexpr std::array<std::uint8_t, 48> PC2 = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                                              26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                                              51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

// Left rotation of C and D after each iteration, summed: 1, 2, 4, 6, ... 28.
constexpr std::array<int, 16> CumulativeShift = {1, 2, 4, 6, 8, 10, 12, 14, 15, 17, 19, 21, 23, 25, 27, 28};

constexpr std::array<std::array<std::uint8_t, 64>, 8> SBoxes = {{
    {14, 4,  13, 1, 2,  15, 11, 8, 3, 10, 6, 12, 5,  9,  0,  7,  0,  15, 7,  4,  14, 2,
     13, 1,  10, 6, 12, 11, 9,  5, 3, 8,  4, 1,  14, 8,  13, 6,  2,  11, 15, 12, 9,  7,
     3,  10, 5,  0, 15, 12, 8,  2, 4, 9,  1, 7,  5,  11, 3,  14, 10, 0,  6,  13},
    {15, 1,  8, 14, 6,  11, 3,  4, 9, 7, 2,  13, 12, 0, 5, 10, 3,  13, 4,  7, 15, 2,  8, 14, 12, 0, 1, 10, 6, 9, 11, 5,
     0,  14, 7, 11, 10, 4,  13, 1, 5, 8, 12, 6,  9,  3, 2, 15, 13, 8,  10, 1, 3,  15, 4, 2,  11, 6, 7, 12, 0, 5, 14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7, 11, 4,  2,  8,  13, 7, 0,  9, 3, 4,
     6,  10, 2,  8,  5, 14, 12, 11, 15, 1,  13, 6, 4,  9,  8,  15, 3,  0, 11, 1, 2, 12,
     5,  10, 14, 7,  1, 10, 13, 0,  6,  9,  8,  7, 4,  15, 14, 3,  11, 5, 2,  12},
    {7, 13, 14, 3, 0, 6,  9, 10, 1,  2, 8,  5, 11, 12, 4,  15, 13, 8,  11, 5, 6, 15,
     0, 3,  4,  7, 2, 12, 1, 10, 14, 9, 10, 6, 9,  0,  12, 11, 7,  13, 15, 1, 3, 14,
     5, 2,  8,  4, 3, 15, 0, 6,  10, 1, 13, 8, 9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4, 1,  7,  10, 11, 6, 8, 5,  3, 15, 13, 0,  14, 9,  14, 11, 2,  12, 4,  7,
     13, 1,  5, 0,  15, 10, 3,  9, 8, 6,  4, 2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,
     6,  3,  0, 14, 11, 8,  12, 7, 1, 14, 2, 13, 6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6, 8,  0, 13, 3,  4,  14, 7,  5, 11, 10, 15, 4, 2, 7, 12,
     9,  5,  6,  1,  13, 14, 0, 11, 3, 8,  9,  14, 15, 5,  2, 8,  12, 3,  7, 0, 4, 10,
     1,  13, 11, 6,  4,  3,  2, 12, 9, 5,  15, 10, 11, 14, 1, 7,  6,  0,  8, 13},
    {4, 11, 2,  14, 15, 0, 8, 13, 3,  12, 9, 7, 5, 10, 6, 1, 13, 0,  11, 7, 4, 9, 1,  10, 14, 3, 5, 12, 2,  15, 8, 6,
     1, 4,  11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5,  9, 2, 6,  11, 13, 8, 1, 4, 10, 7,  9,  5, 0, 15, 14, 2,  3, 12},
    {13, 2,  8, 4, 6, 15, 11, 1, 10, 9, 3,  14, 5,  0, 12, 7, 1, 15, 13, 8, 10, 3,  7, 4,  12, 5,  6, 11, 0, 14, 9, 2,
     7,  11, 4, 1, 9, 12, 14, 2, 0,  6, 10, 13, 15, 3, 5,  8, 2, 1,  14, 7, 4,  10, 8, 13, 15, 12, 9, 0,  3, 5,  6, 11},
}};

constexpr auto makeSubkeySelectTable()
{
    std::array<std::array<std::uint8_t, 48>, 16> table{};
    for (std::size_t r = 0; r < 16; ++r) {
        for (std::size_t j = 0; j < 48; ++j) {
            const int p = PC2[j];
            const int base = p <= 28 ? 1 : 29;
            table[r][j] = static_cast<std::uint8_t>((p - base + CumulativeShift[r]) % 28 + base);
        }
    }
    return table;
}

constexpr auto makeSBoxBitTable()
{
    std::array<std::array<std::array<Bit, 64>, 8>, 4> table{};
    for (std::size_t s = 0; s < 8; ++s) {
        for (std::size_t x = 0; x < 64; ++x) {
            const std::uint8_t value = SBoxes[s][x];
            for (std::size_t q = 0; q < 4; ++q) {
                table[q][s][x] = (value >> (3 - q)) & 1U;
            }
        }
    }
    return table;
}

// Where S-box output bit o (0-based) lands in the iteration's output: the inverse of P.
constexpr auto makePermutationTarget()
{
    std::array<std::uint8_t, 32> target{};
    for (std::size_t t = 0; t < 32; ++t) {
        target[Permutation[t] - 1U] = static_cast<std::uint8_t>(t);
    }
    return target;
}
constexpr auto PermutationTarget = makePermutationTarget();

// Bit k (1-based, FIPS numbering) of an 8-byte string.
inline Bit bitOf(const std::uint8_t *bytes, unsigned k) noexcept
{
    return static_cast<Bit>((bytes[(k - 1) / 8] >> (7 - (k - 1) % 8)) & 1U);
}

// The permutations are expanded at compile time, so each bit moves between fixed positions.
template <std::size_t... I>
inline void initialPermutation(const std::uint8_t *input, std::index_sequence<I...>) noexcept
{
    ((BlockBits[I] = bitOf(input, IP[I])), ...);
}

template <std::size_t... I> inline void finalPermutation(std::uint8_t *output, std::index_sequence<I...>) noexcept
{
    // Preoutput is R then L: position p (1-based) of it is R[p] for p <= 32, else L[p - 32].
    constexpr auto preoutput = [](std::size_t p) { return p <= 32 ? 32 + p - 1 : p - 32 - 1; };
    std::array<std::uint8_t, 8> bytes{};
    ((bytes[I / 8] |= static_cast<std::uint8_t>(BlockBits[preoutput(IPInverse[I])] << (7 - I % 8))), ...);
    for (std::size_t i = 0; i < 8; ++i) {
        output[i] = bytes[i];
    }
}

template <std::size_t S> inline void sBoxRound(const std::array<Bit, 48> &k) noexcept
{
    constexpr std::size_t e = 6 * S;
    const Bit *r = &BlockBits[32];
    const unsigned b1 = r[Expansion[e + 0] - 1] ^ k[e + 0];
    const unsigned b2 = r[Expansion[e + 1] - 1] ^ k[e + 1];
    const unsigned b3 = r[Expansion[e + 2] - 1] ^ k[e + 2];
    const unsigned b4 = r[Expansion[e + 3] - 1] ^ k[e + 3];
    const unsigned b5 = r[Expansion[e + 4] - 1] ^ k[e + 4];
    const unsigned b6 = r[Expansion[e + 5] - 1] ^ k[e + 5];
    const unsigned x = b1 << 5 | b6 << 4 | b2 << 3 | b3 << 2 | b4 << 1 | b5;
    [&]<std::size_t... Q>(std::index_sequence<Q...>)
    {
        ((BlockBits[64 + PermutationTarget[4 * S + Q]] =
              BlockBits[PermutationTarget[4 * S + Q]] ^ SBoxBitTable[Q][S][x]),
         ...);
    }
    (std::make_index_sequence<4>{});
}

template <std::size_t... S> inline void feistel(const std::array<Bit, 48> &k, std::index_sequence<S...>) noexcept
{
    (sBoxRound<S>(k), ...);
}

} // namespace

std::array<Bit, 56> KeyBits{};
std::array<std::array<Bit, 48>, 16> SubkeySchedule{};
std::array<Bit, 96> BlockBits{};

constinit const std::array<std::array<std::uint8_t, 48>, 16> SubkeySelectTable = makeSubkeySelectTable();
constinit const std::array<std::array<std::array<Bit, 64>, 8>, 4> SBoxBitTable = makeSBoxBitTable();

void MakeSubkeys(const DesKey &key, std::uint8_t direction) noexcept
{
    for (std::size_t i = 0; i < 56; ++i) {
        KeyBits[i] = bitOf(key.data(), PC1[i]);
    }
    for (std::size_t r = 0; r < 16; ++r) {
        auto &slot = SubkeySchedule[direction == DecipherOrder ? 15 - r : r];
        for (std::size_t j = 0; j < 48; ++j) {
            slot[j] = KeyBits[SubkeySelectTable[r][j] - 1U];
        }
    }
}

void DesDecipherBlock(const std::uint8_t *input, std::uint8_t *output) noexcept
{
    initialPermutation(input, std::make_index_sequence<64>{});
    for (const auto &subkey : SubkeySchedule) {
        feistel(subkey, std::make_index_sequence<8>{});
        // L takes R and R takes the next R: two 32-byte moves rather than 64 single bytes.
        std::memcpy(&BlockBits[0], &BlockBits[32], 32);
        std::memcpy(&BlockBits[32], &BlockBits[64], 32);
    }
    finalPermutation(output, std::make_index_sequence<64>{});
}

DesKey FoldKeyText(QByteArrayView keyText) noexcept
{
    DesKey key{};
    for (qsizetype n = 1; n <= keyText.size(); ++n) {
        key[static_cast<std::size_t>(n % 8)] += static_cast<std::uint8_t>(keyText[n - 1]);
    }
    return key;
}

namespace {

constexpr std::uint8_t NotHex = 0xFF;

constexpr auto HexValue = [] {
    std::array<std::uint8_t, 256> table{};
    table.fill(NotHex);
    for (int c = 0; c < 10; ++c) {
        table['0' + c] = static_cast<std::uint8_t>(c);
    }
    for (int c = 0; c < 6; ++c) {
        table['A' + c] = table['a' + c] = static_cast<std::uint8_t>(10 + c);
    }
    return table;
}();

} // namespace

QByteArray DecipherHexText(QByteArrayView value, QByteArrayView keyText) noexcept
{
    try {
        MakeSubkeys(FoldKeyText(keyText), DecipherOrder);

        // A last single digit is a byte of its own, and a short last block is zero-filled.
        const qsizetype byteCount = (value.size() + 1) / 2;
        QByteArray bytes((byteCount + 7) / 8 * 8, '\0');
        auto *data = reinterpret_cast<std::uint8_t *>(bytes.data());
        for (qsizetype i = 0; i < value.size(); i += 2) {
            const std::uint8_t high = HexValue[static_cast<std::uint8_t>(value[i])];
            const std::uint8_t low = i + 1 < value.size() ? HexValue[static_cast<std::uint8_t>(value[i + 1])] : 0;
            if (high == NotHex || low == NotHex) {
                return {};
            }
            data[i / 2] = static_cast<std::uint8_t>(i + 1 < value.size() ? high << 4 | low : high);
        }

        for (qsizetype offset = 0; offset < bytes.size(); offset += 8) {
            DesDecipherBlock(data + offset, data + offset);
        }
        const qsizetype end = bytes.indexOf('\0');
        if (end >= 0) {
            bytes.truncate(end);
        }
        return bytes;
    } catch (...) {
        return {};
    }
}

} // namespace qorvanel::cipher
