/*
 * Logs the exit, then asks the console to quit.
 */
#include "spawn/Exit.h"

#include "platform/core/Console.h"
#include "platform/core/Log.h"

REGISTER_COMPONENT(Exit)

void Exit::GameExit() {
  eng::Log::info("Exit");
  eng::Console::requestQuit();
}
