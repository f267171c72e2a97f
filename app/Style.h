// The program's look, "Tablet Light": Fusion with a light palette and the style sheet carried as the
// resource TABLETLIGHT of type VCLSTYLE.
#pragma once

#include "MessageBox.h"

namespace qorvanel::app {

// When the style cannot be loaded the user is told and the program runs in the desktop's look.
void applyTabletLight(const MessageSink &message);

// Without any font that has Chinese characters every text is boxes, and nothing on screen can say
// why: one sentence on standard error names the package.
void warnWithoutChineseFont();

// fontconfig's configuration and caches, which Qt's first font waits for. It needs no application
// object, so it can be read on a thread while that is built.
void loadFontconfig();

} // namespace qorvanel::app
