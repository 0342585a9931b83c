// The primary play task of a GOG info file: the program GOG Galaxy starts
// for the game. Read by a scanner of its own over the file's bytes, bounded
// in depth, so that a hostile file is no answer rather than a hang.
#ifndef LAUNCHER_CHECK_GOG_PLAY_TASK_H
#define LAUNCHER_CHECK_GOG_PLAY_TASK_H

#include <cstddef>
#include <string>

// The "path" of the first entry of the top-level "playTasks" array that has
// "isPrimary": true and "type": "FileTask", as UTF-8; false when there is
// none or the file is not well-formed JSON.
bool GogPrimaryPlayTask(const char* bytes, std::size_t size, std::string& path);

#endif  // LAUNCHER_CHECK_GOG_PLAY_TASK_H
