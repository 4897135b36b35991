// The user's folders on Linux, by the XDG base-directory and user-dirs
// conventions.
#pragma once

#include <string>

// $HOME, else the home folder of the user's password entry, else "/".
std::string oHomeFolderPath();

// The folder that holds per-user application data: $XDG_DATA_HOME when it
// is an absolute path, else ~/.local/share.
std::string oUserDataFolderPath();

// The desktop: XDG_DESKTOP_DIR from $XDG_CONFIG_HOME/user-dirs.dirs (or
// ~/.config/user-dirs.dirs) when it names an existing folder, else home.
std::string oDesktopFolderPath();
