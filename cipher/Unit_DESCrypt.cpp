#include "Unit_DESCrypt.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <optional>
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

// Halves and blocks are words whose most significant bit is FIPS bit 1.
constexpr std::uint32_t wordBit(unsigned k) noexcept
{
    return std::uint32_t{1} << (32 - k);
}

// [s][x]: P of S-box s + 1's output for the six input bits x = b1 b2 b3 b4 b5 b6, placed where P sends
// it in the 32-bit result, so that a round is eight lookups ORed together.
constexpr auto makeSBoxPermutationTable()
{
    std::array<std::array<std::uint32_t, 64>, 8> table{};
    for (std::size_t s = 0; s < 8; ++s) {
        for (unsigned x = 0; x < 64; ++x) {
            const unsigned row = (x >> 4 & 2U) | (x & 1U);
            const unsigned column = x >> 1 & 0xFU;
            const unsigned value = SBoxes[s][row * 16 + column];
            for (unsigned t = 1; t <= 32; ++t) {
                const unsigned source = Permutation[t - 1] - 1U; // 0-based bit of the S-box outputs
                if (source / 4 == s && (value >> (3 - source % 4) & 1U) != 0) {
                    table[s][x] |= wordBit(t);
                }
            }
        }
    }
    return table;
}
constexpr auto SBoxPermutationTable = makeSBoxPermutationTable();

// E gives S-box s (from 0) the bits 4s to 4s + 5 of R, numbered from 1 and wrapping round at 32: one
// rotation brings them to the bottom six bits.
template <std::size_t S> constexpr std::uint32_t expansionGroup(std::uint32_t r) noexcept
{
    return std::rotr(r, 27 - 4 * static_cast<int>(S)) & 0x3FU;
}

template <std::size_t... S> constexpr bool expansionGroupsMatch(std::index_sequence<S...>)
{
    for (unsigned k = 1; k <= 32; ++k) {
        const std::array<std::uint32_t, 8> groups = {expansionGroup<S>(wordBit(k))...};
        for (std::size_t j = 0; j < 48; ++j) {
            const bool selected = (groups[j / 6] >> (5 - j % 6) & 1U) != 0;
            if (selected != (Expansion[j] == k)) {
                return false;
            }
        }
    }
    return true;
}
static_assert(expansionGroupsMatch(std::make_index_sequence<8>{}));

// An exchange of the bits of one half selected by mask with those of the other that lie shift places
// further down; leftFirst: the selected bits are in L.
struct BitExchange
{
    bool leftFirst;
    int shift;
    std::uint32_t mask;
};

// IP is a transposition of the block as an 8 x 8 bit matrix, done by five exchanges of bit groups.
// Each exchange undoes itself, so the same five in reverse order give IP⁻¹.
constexpr std::array<BitExchange, 5> IPExchanges = {{
    {true, 4, 0x0F0F0F0FU},
    {true, 16, 0x0000FFFFU},
    {false, 2, 0x33333333U},
    {false, 8, 0x00FF00FFU},
    {true, 1, 0x55555555U},
}};

constexpr void exchange(const BitExchange &e, std::uint32_t &l, std::uint32_t &r) noexcept
{
    std::uint32_t &a = e.leftFirst ? l : r;
    std::uint32_t &b = e.leftFirst ? r : l;
    const std::uint32_t t = ((a >> e.shift) ^ b) & e.mask;
    b ^= t;
    a ^= t << e.shift;
}

// Folded over the indices, so that every exchange is fixed when compiled; IP⁻¹ takes them backwards.
template <bool Inverse, std::size_t... I>
constexpr void exchangeAll(std::uint32_t &l, std::uint32_t &r, std::index_sequence<I...>) noexcept
{
    (exchange(IPExchanges[Inverse ? IPExchanges.size() - 1 - I : I], l, r), ...);
}

constexpr void initialPermutation(std::uint32_t &l, std::uint32_t &r) noexcept
{
    exchangeAll<false>(l, r, std::make_index_sequence<IPExchanges.size()>{});
}

constexpr void finalPermutation(std::uint32_t &l, std::uint32_t &r) noexcept
{
    exchangeAll<true>(l, r, std::make_index_sequence<IPExchanges.size()>{});
}

// Both permutations are linear, so agreeing with the tables on every single bit proves them.
template <typename Permute> constexpr bool permutesAs(const std::array<std::uint8_t, 64> &table, Permute permute)
{
    for (unsigned k = 1; k <= 64; ++k) {
        std::uint32_t l = k <= 32 ? wordBit(k) : 0;
        std::uint32_t r = k > 32 ? wordBit(k - 32) : 0;
        permute(l, r);
        for (unsigned i = 1; i <= 64; ++i) {
            const bool set = ((i <= 32 ? l : r) & wordBit(i <= 32 ? i : i - 32)) != 0;
            if (set != (table[i - 1] == k)) {
                return false;
            }
        }
    }
    return true;
}
static_assert(permutesAs(IP, initialPermutation));
static_assert(permutesAs(IPInverse, finalPermutation));

// A subkey as the eight 6-bit groups that meet the eight S-boxes.
using PackedSubkey = std::array<std::uint8_t, 8>;
using PackedSchedule = std::array<PackedSubkey, 16>;

template <std::size_t... S>
inline std::uint32_t feistel(std::uint32_t r, const PackedSubkey &k, std::index_sequence<S...>) noexcept
{
    return (SBoxPermutationTable[S][expansionGroup<S>(r) ^ k[S]] | ...);
}

std::uint64_t runBlock(const PackedSchedule &schedule, std::uint64_t block) noexcept
{
    auto l = static_cast<std::uint32_t>(block >> 32);
    auto r = static_cast<std::uint32_t>(block);
    initialPermutation(l, r);
    // Two iterations at a time, so that L and R trade roles instead of places.
    for (std::size_t i = 0; i < 16; i += 2) {
        l ^= feistel(r, schedule[i], std::make_index_sequence<8>{});
        r ^= feistel(l, schedule[i + 1], std::make_index_sequence<8>{});
    }
    // The preoutput is R then L.
    finalPermutation(r, l);
    return std::uint64_t{r} << 32 | l;
}

// Bit k (1-based, FIPS numbering) of an 8-byte string.
inline Bit bitOf(const std::uint8_t *bytes, unsigned k) noexcept
{
    return static_cast<Bit>((bytes[(k - 1) / 8] >> (7 - (k - 1) % 8)) & 1U);
}

void makeSchedule(const DesKey &key, std::uint8_t direction, std::array<Bit, 56> &keyBits,
                  std::array<std::array<Bit, 48>, 16> &subkeys) noexcept
{
    for (std::size_t i = 0; i < 56; ++i) {
        keyBits[i] = bitOf(key.data(), PC1[i]);
    }
    for (std::size_t r = 0; r < 16; ++r) {
        auto &slot = subkeys[direction == DecipherOrder ? 15 - r : r];
        for (std::size_t j = 0; j < 48; ++j) {
            slot[j] = keyBits[SubkeySelectTable[r][j] - 1U];
        }
    }
}

PackedSchedule pack(const std::array<std::array<Bit, 48>, 16> &subkeys) noexcept
{
    PackedSchedule packed{};
    for (std::size_t i = 0; i < 16; ++i) {
        for (std::size_t j = 0; j < 48; ++j) {
            packed[i][j / 6] = static_cast<std::uint8_t>(packed[i][j / 6] << 1 | subkeys[i][j]);
        }
    }
    return packed;
}

// What DesDecipherBlock runs on: the schedule of the last MakeSubkeys, packed.
PackedSchedule CurrentSchedule{};

std::uint64_t loadBlock(const std::uint8_t *bytes) noexcept
{
    std::uint64_t block = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        block = block << 8 | bytes[i];
    }
    return block;
}

void storeBlock(std::uint64_t block, std::uint8_t *bytes) noexcept
{
    for (std::size_t i = 0; i < 8; ++i) {
        bytes[i] = static_cast<std::uint8_t>(block >> (56 - 8 * i));
    }
}

} // namespace

std::array<Bit, 56> KeyBits{};
std::array<std::array<Bit, 48>, 16> SubkeySchedule{};

constinit const std::array<std::array<std::uint8_t, 48>, 16> SubkeySelectTable = makeSubkeySelectTable();

void MakeSubkeys(const DesKey &key, std::uint8_t direction) noexcept
{
    makeSchedule(key, direction, KeyBits, SubkeySchedule);
    CurrentSchedule = pack(SubkeySchedule);
}

void DesDecipherBlock(const std::uint8_t *input, std::uint8_t *output) noexcept
{
    storeBlock(runBlock(CurrentSchedule, loadBlock(input)), output);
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

// Up to sixteen digits as one block: each pair is a byte, a lone last digit a byte of its own, and a
// short block is zero-filled. Nothing when a character is not a hex digit.
std::optional<std::uint64_t> hexBlock(QByteArrayView digits) noexcept
{
    std::uint64_t block = 0;
    std::uint8_t seen = 0; // NotHex has the high bits that no digit has
    qsizetype i = 0;
    for (; i + 1 < digits.size(); i += 2) {
        const std::uint8_t high = HexValue[static_cast<std::uint8_t>(digits[i])];
        const std::uint8_t low = HexValue[static_cast<std::uint8_t>(digits[i + 1])];
        seen |= high | low;
        block = block << 8 | static_cast<std::uint64_t>(high << 4 | low);
    }
    if (i < digits.size()) {
        const std::uint8_t lone = HexValue[static_cast<std::uint8_t>(digits[i])];
        seen |= lone;
        block = block << 8 | lone;
        i += 2;
    }
    if ((seen & 0xF0U) != 0) {
        return std::nullopt;
    }
    return i < 16 ? block << (4 * (16 - i)) : block;
}

} // namespace

QByteArray DecipherHexText(QByteArrayView value, QByteArrayView keyText) noexcept
{
    try {
        MakeSubkeys(FoldKeyText(keyText), DecipherOrder);
        const qsizetype blockCount = (value.size() + 15) / 16;
        QByteArray text(blockCount * 8, Qt::Uninitialized);
        auto *out = reinterpret_cast<std::uint8_t *>(text.data());
        for (qsizetype b = 0; b < blockCount; ++b) {
            const auto block = hexBlock(value.sliced(16 * b, std::min<qsizetype>(16, value.size() - 16 * b)));
            if (!block) {
                return {};
            }
            std::array<std::uint8_t, 8> bytes{};
            storeBlock(*block, bytes.data());
            DesDecipherBlock(bytes.data(), out + 8 * b);
        }
        // The text ends at the first zero byte, the fill of the last block among them.
        if (const qsizetype end = text.indexOf('\0'); end >= 0) {
            text.truncate(end);
        }
        return text;
    } catch (...) {
        return {};
    }
}

} // namespace qorvanel::cipher
