#pragma once
/// The file work behind the browser's panels: a copy into a folder that asks before it replaces,
/// a delete of one listed file, each with a message for the player.
#include <string>
#include <string_view>

#include "platform/core/GameObject.h"

class FilesManager;

namespace files {

enum class CopyOutcome { Copied, Exists, Failed };

struct CopyResult {
  CopyOutcome outcome = CopyOutcome::Failed;
  std::string destination;  // the file the copy goes to (when the name was acceptable)
  std::string message;      // why it failed
};

/// Copies the file at from into folder under fileName, atomically. A name that would leave the
/// folder is refused; with replace false an existing file there is kept and reported as Exists.
/// With makeFolder the folder is created when missing.
CopyResult copyInto(std::string_view from, std::string_view folder, std::string_view fileName, bool replace,
                    bool makeFolder);

/// Deletes the file at path when it exists (never a folder). False with a message on failure;
/// true when it is gone (or was never there).
bool deleteListedFile(std::string_view path, std::string& message);

/// A single-file panel's copy: exports a file that lies in the game folder folderName to the
/// download folder, imports any other into that folder. When a file of that name is there and
/// overwrite is false, the question opens and the selection is cleared; after a copy the browser
/// lists again with nothing selected; a failure is told and changes nothing else.
void panelCopy(FilesManager* browser, const std::string& path, const std::string& fileName,
               std::string_view folderName, bool overwrite, eng::GameObject* question);
/// A single-file panel's delete: removes the file, lists again, clears the selection.
void panelDelete(FilesManager* browser, const std::string& path, const std::string& fileName);

}  // namespace files
