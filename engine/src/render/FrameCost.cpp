/*
 * Keeps one WindowFrameCosts for the whole program, built on first Get().
 */
#include "engine/render/FrameCost.h"

namespace engine {

WindowFrameCosts& WindowFrameCosts::Get() {
  static WindowFrameCosts costs;
  return costs;
}

}  // namespace engine
