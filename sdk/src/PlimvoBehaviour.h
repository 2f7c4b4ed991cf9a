// The component on the cross-promotion's own object "[Plimvo]": its routines run on it.
#pragma once

#include "engine/core/Component.h"

namespace sdk {

class PlimvoBehaviour final : public engine::Behaviour<PlimvoBehaviour> {};

}  // namespace sdk
