#include "GameContent.h"

#include "GameChecks.h"
#include "ui/InterfaceContent.h"

namespace game {

void RegisterGameContent() {
  // Each subsystem registers what it is made of and what lies below it.
  RegisterInterfaceContent();
  AddGameChecks();
}

}  // namespace game
