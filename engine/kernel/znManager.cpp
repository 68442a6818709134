#include "engine/kernel/znManager.h"

// The class is all inline; this file keeps one source per class.
