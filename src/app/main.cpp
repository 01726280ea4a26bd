/*
 * Parses the command line and runs the app; options that fail exit with 2.
 */
#include <cstdio>

#include "app/App.h"

int main(int argc, char** argv) {
  app::Options opt;
  std::string error;
  if (!app::parseOptions(argc, argv, opt, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  app::App game(std::move(opt));
  return game.run();
}
