// Fungi as the drug is sold: bracket caps on a stalk, sclerotia, puffballs, gilled caps, and the
// caterpillar fungus with its host.
#pragma once

#include "PlateCanvas.h"

namespace qorvanel::tools::plates {} // namespace qorvanel::tools::plates
