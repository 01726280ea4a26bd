#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/Log.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Log lines go to stderr only when asked; tests capture what they check.
  eng::Log::setEcho(std::getenv("SANDBOX_LOG_ECHO") != nullptr);
  return RUN_ALL_TESTS();
}
