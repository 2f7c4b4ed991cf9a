// The page's hook for finding interface objects by name (the browser tests tap buttons with it).
#pragma once

namespace app {

/// Defines window.thrusterInterfaceRect(path) on the page: the CSS-pixel rectangle of the first
/// shown interface object of the running scene that `path` names ("Sound/Down": an object named
/// Down below one named Sound), with whether a tap at its centre would press it, or null.
void InstallInterfaceProbe();

}  // namespace app
