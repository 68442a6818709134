#include "engine/kernel/znGameMode.h"

// The class is all inline; this file keeps one source per class.
