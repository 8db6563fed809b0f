#include "support/recordingpresenter.h"
