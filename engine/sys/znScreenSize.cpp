/*
 * Defines the shared screen size, 800 by 600 until reassigned.
 */
#include "engine/sys/znScreenSize.h"

int gScreenWidth = 800;
int gScreenHeight = 600;
