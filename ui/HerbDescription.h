// The labelled description of one herb that the detail view shows and Copy takes to the clipboard.
#pragma once

#include <QString>

#include <array>

namespace qorvanel::ui {

// Positions 1..11 of a catalogue record, as text (a null is empty text); index 0 is 图像.
using RecordFields = std::array<QString, 11>;

// The eleven labelled lines with the three enciphered fields deciphered, every "#" removed, then
// every lower-case "<br>" made a line break. Lines end in "\n", the platform's line end.
QString describeHerb(const RecordFields &fields);

} // namespace qorvanel::ui
