#pragma once
/// Console commands that play touches and keys for scripts: touch, touchw, tap, tapw, hold, holdw,
/// drag, dragw, key. They register themselves at start; calling again replaces them.
namespace input {
/// Registers the commands (already done once at program start).
void registerInputCommands();
}  // namespace input
