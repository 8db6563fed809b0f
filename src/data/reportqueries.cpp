// The weighing report queries.

#include "data/firebirddatamodule.h"

namespace data {} // namespace data
