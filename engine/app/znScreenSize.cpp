/*
 * Defines the shared screen size, 800 x 600 until other code changes it.
 */
#include "engine/app/znScreenSize.h"

int gScreenWidth = 800;
int gScreenHeight = 600;
