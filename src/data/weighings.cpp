// Weighings and ticket numbering.

#include "data/firebirddatamodule.h"

namespace data {} // namespace data
