// The program's look, "Tablet Light": Fusion with a light palette and the style sheet carried as the
// resource TABLETLIGHT of type VCLSTYLE.
#pragma once

#include "MessageBox.h"

namespace qorvanel::app {

// When the style cannot be loaded the user is told and the program runs in the desktop's look.
void applyTabletLight(const MessageSink &message);

} // namespace qorvanel::app
