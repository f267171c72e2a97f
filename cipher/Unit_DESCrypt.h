// The decipherment of the catalogue's enciphered columns: DES (FIPS 46-3 numbering) and the
// hexadecimal text codec on top of it. Nothing here enciphers text; the enciphering order of the
// schedule exists for the data tools and the tests.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <cstdint>

namespace qorvanel::cipher {

using Bit = std::uint8_t; // always 0 or 1
using DesKey = std::array<std::uint8_t, 8>;

// The process's one DES schedule, bits held one to a byte, for MakeSubkeys and DesDecipherBlock. Not
// reentrant: one caller at a time, and a MakeSubkeys between two blocks changes the key of the second.
// DecipherHexText makes the deciphering schedule of its key here, then runs its blocks through it.
extern std::array<Bit, 56> KeyBits;                        // after PC-1: C at 0..27, D at 28..55, unrotated
extern std::array<std::array<Bit, 48>, 16> SubkeySchedule; // slot i holds the subkey of iteration i + 1

// Row r (from 0) selects subkey K(r+1) from the unrotated KeyBits: PC-2 with the rotations folded in.
// Entries are positions 1..56 in KeyBits.
extern const std::array<std::array<std::uint8_t, 48>, 16> SubkeySelectTable;

inline constexpr std::uint8_t DecipherOrder = 0;
inline constexpr std::uint8_t EncipherOrder = 1;

// Zero direction: deciphering order (K16 in slot 1); any other: enciphering order (K1 in slot 1).
void MakeSubkeys(const DesKey &key, std::uint8_t direction) noexcept;

// One 8-byte block through the sixteen iterations of the schedule of the last MakeSubkeys; input and
// output may be the same bytes.
void DesDecipherBlock(const std::uint8_t *input, std::uint8_t *output) noexcept;

// Byte n of the key text (from 1) is added, modulo 256, to key byte n mod 8.
DesKey FoldKeyText(QByteArrayView keyText) noexcept;

// Hexadecimal DES-ECB text to the ANSI bytes it enciphers, cut at the first zero byte.
// Any failure (a character that is not a hex digit, no memory) gives an empty result. Safe to call
// from several threads: the schedule of the last key is kept per thread.
QByteArray DecipherHexText(QByteArrayView value, QByteArrayView keyText) noexcept;

} // namespace qorvanel::cipher
