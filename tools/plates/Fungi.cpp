#include "Fungi.h"

namespace qorvanel::tools::plates {} // namespace qorvanel::tools::plates
