#include "GameContent.h"

#include "level/StageChecks.h"
#include "ui/InterfaceContent.h"

namespace game {

void RegisterGameContent() {
  // Each subsystem registers what it is made of and what lies below it.
  RegisterInterfaceContent();
  StageChecks::AddToContentChecks();
}

}  // namespace game
