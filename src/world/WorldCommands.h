#pragma once
/// Console commands of the world: heat, fire, breaking, freezing, decals and mass, for the
/// in-game console and scenario scripts. They register themselves at start-up.

/// Registers (again) the world's console commands.
void registerWorldCommands();
