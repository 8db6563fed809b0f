// Users and sign-in.

#include "data/firebirddatamodule.h"

namespace data {} // namespace data
