// Never built by default: the layering check builds it and expects the compiler to find no such
// header. The SDK sits under the game and must not see it.
#include "racer/BodyMover.h"
