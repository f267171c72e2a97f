// The decipherment of the catalogue's enciphered columns: DES on bits held one to a byte
// (FIPS 46-3 numbering) and the hexadecimal text codec on top of it. Nothing here enciphers
// text; the enciphering order of the schedule exists for the data tools and the tests.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>

namespace qorvanel::cipher {

using Bit = std::uint8_t; // always 0 or 1
using DesKey = std::array<std::uint8_t, 8>;

// The process's one DES state. Not reentrant: one caller at a time, and a MakeSubkeys between
// two blocks of a value changes the key of the second.
extern std::array<Bit, 56> KeyBits;                        // after PC-1: C at 0..27, D at 28..55, unrotated
extern std::array<std::array<Bit, 48>, 16> SubkeySchedule; // slot i holds the subkey of iteration i + 1
extern std::array<Bit, 96> BlockBits;                      // L at 0..31, R at 32..63, next R at 64..95

// Row r (from 0) selects subkey K(r+1) from the unrotated KeyBits: PC-2 with the rotations folded in.
// Entries are positions 1..56 in KeyBits.
extern const std::array<std::array<std::uint8_t, 48>, 16> SubkeySelectTable;

// [q][s][x]: output bit q + 1 (1 = most significant) of S-box s + 1 for the input x = b1 b6 b2 b3 b4 b5.
extern const std::array<std::array<std::array<Bit, 64>, 8>, 4> SBoxBitTable;

inline constexpr std::uint8_t DecipherOrder = 0;
inline constexpr std::uint8_t EncipherOrder = 1;

// Zero direction: deciphering order (K16 in slot 1); any other: enciphering order (K1 in slot 1).
void MakeSubkeys(const DesKey &key, std::uint8_t direction) noexcept;

// One 8-byte block through the sixteen iterations of the current schedule.
void DesDecipherBlock(const std::uint8_t *input, std::uint8_t *output) noexcept;

// Byte n of the key text (from 1) is added, modulo 256, to key byte n mod 8.
DesKey FoldKeyText(QByteArrayView keyText) noexcept;

// Hexadecimal DES-ECB text to the ANSI bytes it enciphers, cut at the first zero byte.
// Any failure (a character that is not a hex digit, no memory) gives an empty result.
QByteArray DecipherHexText(QByteArrayView value, QByteArrayView keyText) noexcept;

} // namespace qorvanel::cipher
