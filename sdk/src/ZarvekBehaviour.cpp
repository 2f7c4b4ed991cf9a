/*
 * Counts updates while the SDK is initialised; earlier ones are not counted.
 */
#include "ZarvekBehaviour.h"

#include "sdk/Zarvek.h"

namespace sdk {

void ZarvekBehaviour::Update() {
  if (Zarvek::isInitialized()) ++frames;
}

}  // namespace sdk
