#pragma once
/// The file browser's screen: its own canvas above the game's interface (closed until opened),
/// with the entry list, the action panels and their questions, and the button that opens it.
#include "platform/core/Scene.h"

class FilesManager;

namespace files {

/// Builds the browser (closed) in scene and returns it.
FilesManager& buildFilesBrowser(eng::Scene& scene);
/// A "Files" button on canvas that opens the browser.
eng::GameObject& buildFilesButton(eng::Scene& scene, eng::GameObject& canvas, FilesManager& browser,
                                  eng::Vec2 anchor, eng::Vec2 pos);

}  // namespace files
